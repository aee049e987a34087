/*
 * Weighs a request against the smaller of remaining commit and free address space.
 */
#include "analysis/memory_headroom.h"

#include "platform/win.h"

bool FitsInMemory(std::uint64_t bytes) {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return true;  // unknown: let the allocations decide
  const std::uint64_t available =
      status.ullAvailPageFile < status.ullAvailVirtual ? status.ullAvailPageFile : status.ullAvailVirtual;
  // The first test keeps the unsigned subtraction from wrapping when less than the reserve is
  // available.
  return available >= MEMORY_RESERVE_BYTES && bytes <= available - MEMORY_RESERVE_BYTES;
}
