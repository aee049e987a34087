// GlobalMemoryStatusEx in WebAssembly: the memory is the module's own
// linear memory, which may grow up to its maximum. What is still free is
// that growth plus what the allocator holds unused.
#include <emscripten/heap.h>
#include <malloc.h>

#include "platform/win.h"

BOOL GlobalMemoryStatusEx(MEMORYSTATUSEX* status) {
  if (status == nullptr || status->dwLength != sizeof *status) return FALSE;
  const std::uint64_t maximum = emscripten_get_heap_max();
  const std::uint64_t size = emscripten_get_heap_size();
  const std::uint64_t unused = static_cast<std::uint64_t>(mallinfo().fordblks);
  const std::uint64_t available = (maximum > size ? maximum - size : 0) + unused;
  status->dwMemoryLoad = static_cast<DWORD>(100 - available * 100 / maximum);
  status->ullTotalPhys = maximum;
  status->ullAvailPhys = available;
  status->ullTotalPageFile = maximum;
  status->ullAvailPageFile = available;
  status->ullTotalVirtual = maximum;
  status->ullAvailVirtual = available;
  status->ullAvailExtendedVirtual = 0;
  return TRUE;
}
