// VirtualAlloc / VirtualFree over anonymous mappings: fresh pages read as
// zero and cost nothing until written.
#include <sys/mman.h>

#include <mutex>
#include <unordered_map>

#include "platform/win.h"

namespace {
// munmap needs the length that VirtualFree does not pass.
std::mutex g_mappingsLock;
std::unordered_map<void*, std::size_t> g_mappings;
}  // namespace

LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect) {
  if (address != nullptr || size == 0 || allocationType != (MEM_COMMIT | MEM_RESERVE) ||
      protect != PAGE_READWRITE) {
    return nullptr;
  }
  void* pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED) return nullptr;
  std::lock_guard<std::mutex> hold(g_mappingsLock);
  g_mappings.emplace(pages, size);
  return pages;
}

BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType) {
  if (size != 0 || freeType != MEM_RELEASE) return FALSE;
  std::size_t length = 0;
  {
    std::lock_guard<std::mutex> hold(g_mappingsLock);
    auto found = g_mappings.find(address);
    if (found == g_mappings.end()) return FALSE;
    length = found->second;
    g_mappings.erase(found);
  }
  return munmap(address, length) == 0 ? TRUE : FALSE;
}
