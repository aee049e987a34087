// GlobalMemoryStatusEx from /proc/meminfo, the address-space limit and the
// process's own mappings.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/win.h"

namespace {

// Lines "Name:   1234 kB" of /proc/meminfo, in bytes; 0 when missing.
struct MemInfo {
  std::uint64_t total = 0, available = 0, swapTotal = 0, swapFree = 0;
};

MemInfo ReadMemInfo() {
  MemInfo info;
  std::FILE* file = std::fopen("/proc/meminfo", "r");
  if (file == nullptr) return info;
  char name[64];
  unsigned long long kib = 0;
  // A line without a unit still gives 2: both values are read before kB fails to match, and the
  // next name stays unread for the next round.
  while (std::fscanf(file, "%63s %llu kB ", name, &kib) == 2) {
    // The file's kB are units of 1024 bytes, so 1234 kB become 1263616 bytes.
    const std::uint64_t bytes = static_cast<std::uint64_t>(kib) << 10;
    if (std::strcmp(name, "MemTotal:") == 0) info.total = bytes;
    if (std::strcmp(name, "MemAvailable:") == 0) info.available = bytes;
    if (std::strcmp(name, "SwapTotal:") == 0) info.swapTotal = bytes;
    if (std::strcmp(name, "SwapFree:") == 0) info.swapFree = bytes;
  }
  std::fclose(file);
  return info;
}

// The process's mapped address space.
std::uint64_t MappedBytes() {
  std::FILE* file = std::fopen("/proc/self/statm", "r");
  if (file == nullptr) return 0;
  unsigned long long pages = 0;
  // The first field of statm is the total mapped size in pages. If it cannot be read, the process
  // counts as having nothing mapped.
  if (std::fscanf(file, "%llu", &pages) != 1) pages = 0;
  std::fclose(file);
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

BOOL GlobalMemoryStatusEx(MEMORYSTATUSEX* status) {
  // As on Windows, the caller must set dwLength before the call.
  if (status == nullptr || status->dwLength != sizeof *status) return FALSE;
  const MemInfo info = ReadMemInfo();
  // Covers an unreadable file as well as a missing entry, and keeps the division for dwMemoryLoad
  // from dividing by zero.
  if (info.total == 0) return FALSE;
  // A user-mode address space of 47 bits where no limit is set.
  std::uint64_t addressSpace = std::uint64_t{1} << 47;
  rlimit limit{};
  // The limit can only lower the figure; one above 47 bits is ignored.
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < addressSpace) {
    addressSpace = limit.rlim_cur;
  }
  const std::uint64_t mapped = MappedBytes();
  // With 16 GiB in total and 4 GiB available the load is 100 - 25 = 75. The division rounds the
  // available share down, so the load rounds up.
  status->dwMemoryLoad = static_cast<DWORD>(100 - info.available * 100 / info.total);
  status->ullTotalPhys = info.total;
  status->ullAvailPhys = info.available;
  status->ullTotalPageFile = info.total + info.swapTotal;
  status->ullAvailPageFile = info.available + info.swapFree;
  status->ullTotalVirtual = addressSpace;
  // The figures are unsigned: without the comparison, more mapped than allowed would wrap round to
  // a huge free size.
  status->ullAvailVirtual = mapped < addressSpace ? addressSpace - mapped : 0;
  status->ullAvailExtendedVirtual = 0;
  return TRUE;
}
