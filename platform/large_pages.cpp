/*
 * Shrinks the block to the whole, aligned 2 MiB stretches inside it and advises the kernel to use
 * huge pages there.
 */
#include "platform/large_pages.h"

#include <sys/mman.h>

#include <cstdint>

void AdviseLargePages(void* block, std::size_t bytes) {
  constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
  const auto from = (reinterpret_cast<std::uintptr_t>(block) + kHuge - 1) & ~(kHuge - 1);
  const auto to = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(kHuge - 1);
  // A block with no whole aligned stretch gets no advice, and a refused hint changes nothing for
  // the caller.
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}
