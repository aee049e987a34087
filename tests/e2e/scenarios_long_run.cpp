// A long run: many animation ticks on the analysed sample must not make
// the process hold more memory or more window-system objects.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <tuple>

#include "tests/e2e/reference.h"
#include "tests/e2e/scenario.h"
#include "tests/e2e/screen.h"

namespace {

constexpr int kWarmUpTicks = 200;
constexpr int kTicks = 20000;
constexpr SIZE_T kMemoryTolerance = 1024 * 1024;
constexpr DWORD kObjectTolerance = 2;

struct Usage {
  SIZE_T privateUsage = 0;      // as the process counters report it
  SIZE_T committedPrivate = 0;  // summed over the address space
  SIZE_T workingSet = 0;
  DWORD gdiObjects = 0;
  DWORD userObjects = 0;
};

// Committed private memory, region by region. Wine reports PrivateUsage as
// the process's swap use, 0 without swap; the regions show it there too.
SIZE_T CommittedPrivateBytes(HANDLE process) {
  SIZE_T total = 0;
  MEMORY_BASIC_INFORMATION region{};
  for (const char* address = nullptr;
       VirtualQueryEx(process, address, &region, sizeof region) == sizeof region;
       address = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += region.RegionSize;
  }
  return total;
}

bool Measure(HANDLE process, Usage* usage) {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                            sizeof counters)) {
    return false;
  }
  usage->privateUsage = counters.PrivateUsage;
  usage->committedPrivate = CommittedPrivateBytes(process);
  usage->workingSet = counters.WorkingSetSize;
  usage->gdiObjects = GetGuiResources(process, GR_GDIOBJECTS);
  usage->userObjects = GetGuiResources(process, GR_USEROBJECTS);
  return true;
}

// Sends ticks as the timer would; false at the first one not answered.
bool SendTicks(const AppProcess& app, int count, int* sent) {
  for (*sent = 0; *sent < count; ++*sent) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(app.main, WM_TIMER, 1, 0, SMTO_NORMAL, 10000, &result)) return false;
  }
  return true;
}

unsigned long Kilobytes(SIZE_T bytes) { return static_cast<unsigned long>(bytes / 1024); }

}  // namespace

void LongRun(const Context&, AppProcess& app, Checks& checks) {
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE,
                               app.info.dwProcessId);
  if (!Expect(checks, process != nullptr, "OpenProcess failed (error %lu)", GetLastError())) return;

  // The first ticks may still set up what every later one reuses.
  int sent = 0;
  Usage before, after;
  const bool warm = SendTicks(app, kWarmUpTicks, &sent);
  if (Expect(checks, warm, "warm-up tick %d of %d not answered within 10 s", sent + 1,
             kWarmUpTicks) &&
      Expect(checks, Measure(process, &before), "GetProcessMemoryInfo failed (error %lu)",
             GetLastError())) {
    const DWORD start = GetTickCount();
    const bool answered = SendTicks(app, kTicks, &sent);
    const DWORD elapsed = GetTickCount() - start;
    Expect(checks, answered, "tick %d of %d not answered within 10 s", sent + 1, kTicks);
    Expect(checks, SyncWithApp(app) && Measure(process, &after),
           "no measurement after the ticks (error %lu)", GetLastError());

    std::printf("long-run: %d ticks in %lu ms; private usage %lu KB -> %lu KB; committed "
                "private memory %lu KB -> %lu KB; working set %lu KB -> %lu KB; GDI objects "
                "%lu -> %lu; USER objects %lu -> %lu\n",
                sent, static_cast<unsigned long>(elapsed), Kilobytes(before.privateUsage),
                Kilobytes(after.privateUsage), Kilobytes(before.committedPrivate),
                Kilobytes(after.committedPrivate), Kilobytes(before.workingSet),
                Kilobytes(after.workingSet), before.gdiObjects, after.gdiObjects,
                before.userObjects, after.userObjects);
    Expect(checks, before.committedPrivate > 0, "no committed private memory found");
    // A measure that reads 0 before and after is one the system does not
    // keep (Wine: private usage, GDI and USER objects): its limit is
    // skipped, not passed. Wine keeps GDI objects outside the committed
    // regions; a leak of them still shows in the working set.
    for (const auto& [name, start, end] :
         {std::tuple{"private usage", before.privateUsage, after.privateUsage},
          std::tuple{"committed private memory", before.committedPrivate, after.committedPrivate},
          std::tuple{"working set", before.workingSet, after.workingSet}}) {
      if (start == 0 && end == 0) {
        Skip(checks, "long-run: %s limit: the system reports 0 for it", name);
        continue;
      }
      Expect(checks, end <= start + kMemoryTolerance, "%s grew by %lu KB over %d ticks", name,
             Kilobytes(end - start), sent);
    }
    for (const auto& [name, start, end] :
         {std::tuple{"GDI objects", before.gdiObjects, after.gdiObjects},
          std::tuple{"USER objects", before.userObjects, after.userObjects}}) {
      if (start == 0 && end == 0) {
        Skip(checks, "long-run: %s limit: the system counts none for the process", name);
        continue;
      }
      Expect(checks, end <= start + kObjectTolerance, "%s grew from %lu to %lu over %d ticks", name,
             start, end, sent);
    }
  }
  CloseHandle(process);

  // The ticks were acted on: the right half has moved on by every one of
  // them, beyond what the 50 ms timer alone could have done since the start.
  std::string error;
  if (!Expect(checks, AnalyseReference("", &error), "%s", error.c_str())) return;
  const int ticksSent = kWarmUpTicks + kTicks;
  int frame = -1, fewest = 0;
  for (int attempt = 0; attempt < 3 && frame < 0; ++attempt) {
    const Raster right =
        CropRaster(CaptureClient(app.main), kSampleWidth, 0, kSampleWidth, kSampleHeight);
    const int timerTicks = static_cast<int>((GetTickCount() - app.startTick) / 40) + 100;
    frame = MatchAnimationFrame(right, ticksSent, ticksSent + timerTicks, &fewest);
  }
  Expect(checks, frame >= 0,
         "right half after %d sent ticks matches no later frame of the animation (closest: %d "
         "pixels differ)",
         ticksSent, fewest);
  ExpectShown(checks, app, 0, ReferenceLeftImage(), "left half after the ticks");
  Expect(checks, WindowText(app.status) == kSampleResistance, "status \"%s\" after the ticks",
         WindowText(app.status).c_str());
}
