#include "analysis/solver_heap.h"

#include <cstdlib>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <malloc.h>
#include <sys/mman.h>
#endif

// The engines write their large blocks (the factor, the fronts' stacks)
// once, fresh: on 4 KiB pages that is a fault per page, which took about a
// quarter of the sparse engine's time. Blocks of half a huge page or more
// are rounded up to whole ones, aligned to them and asked to be backed by
// them, one fault per 2 MiB (cheaper than 256 faults of 4 KiB even for the
// half page); the kernel may refuse, and they work as any block then.
//
// Blocks of a huge page or more are also mapped on their own, so that
// releasing one gives its pages back at once. Left to itself the C library
// raises that threshold after the first large release, to 32 MiB, and
// keeps what is released below it for later: the ordering's scratch then
// stays resident through the factorisation, the process's peak (82 MB at
// 16 million squares).
static void* AllocateBlock(std::size_t bytes) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  constexpr std::size_t HUGE_PAGE = std::size_t{2} << 20;
  static const bool fixedThreshold = mallopt(M_MMAP_THRESHOLD, static_cast<int>(HUGE_PAGE)) != 0;
  (void)fixedThreshold;
  if (bytes >= HUGE_PAGE / 2) {
    const std::size_t rounded = (bytes + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
    void* block = std::aligned_alloc(HUGE_PAGE, rounded);
    if (block != nullptr) madvise(block, rounded, MADV_HUGEPAGE);
    return block;
  }
#endif
  return std::malloc(bytes);
}

// A row holds only its window, a few hundred doubles, all of which the
// elimination reads: clearing them up front costs no more than the first
// touch would.
static double* AllocateRow(std::size_t count) { return static_cast<double*>(std::calloc(count, sizeof(double))); }

static void ReleaseRow(double* values, std::size_t) { std::free(values); }

static void ReleaseBlock(void* block) { std::free(block); }

SolverHeap g_solverHeap = {AllocateBlock, AllocateRow, ReleaseRow, ReleaseBlock};
