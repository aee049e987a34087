// The out-of-memory exit on a real limited address space, not a test
// seam: a child process limits its own address space and analyses a
// picture whose rows do not fit, or cannot even start the solver thread.
#if !defined(_WIN32) && !defined(VELLUMOX_SANITIZER_BUILD)
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#include "analysis/thread/analysis_run.h"
#include "analysis/engine_choice.h"
#include "analysis/thread/shared_state.h"
#include "analysis/solver_heap.h"
#include "display/status_text.h"
#include "host/host_window.h"
#include "platform/headless_window.h"
#include "tests/support/picture_builders.h"
#include "tests/unit/analysis_helpers.h"

namespace {

enum ChildResult {
  CHILD_OK = 0,
  CHILD_NO_MESSAGE = 10,
  CHILD_NOT_NOMEM,
  CHILD_WRONG_COUNT,
  CHILD_NOT_ACCEPTED,
  CHILD_WRONG_BOX,
  CHILD_SMALL_FAILED,
  CHILD_WRONG_STATE,
  CHILD_ROWS_ALLOCATED,
};

void DrawBlock(std::int32_t w, std::int32_t h) {
  ResetPicture(w + 2, h);
  for (std::int32_t y = 0; y < h; ++y) {
    PaintPixel(0, y, 'R');
    for (std::int32_t x = 1; x <= w; ++x) PaintPixel(x, y, '#');
    PaintPixel(w + 1, y, 'B');
  }
}

int g_rowsAllocated = 0;
double* (*g_plainAllocateRow)(std::size_t) = nullptr;

double* CountedAllocateRow(std::size_t count) {
  ++g_rowsAllocated;
  return g_plainAllocateRow(count);
}

// After an out-of-memory message for `nodes` squares: the box, the state
// of an unanalysed picture, and a small picture analysed normally.
int ExpectBoxThenSmallPictureWorks(HWND window, const SolverArrival& arrival, std::uint32_t nodes,
                                   const char* box) {
  const MSG& message = arrival.message;
  if (!arrival.arrived) return CHILD_NO_MESSAGE;
  if (message.message != WM_SOLVER_NOMEM) return CHILD_NOT_NOMEM;
  if (message.wParam != nodes || message.lParam != 0) return CHILD_WRONG_COUNT;
  if (!arrival.accepted) return CHILD_NOT_ACCEPTED;
  ShowOutOfMemory(window, static_cast<std::uint32_t>(message.wParam));
  const std::vector<ShownMessageBox> boxes = HeadlessMessageBoxes(window);
  if (boxes.size() != 1 || boxes[0].text != box) return CHILD_WRONG_BOX;
  if (g_nodes != nullptr || g_solverPhase.load() != 0) return CHILD_WRONG_STATE;

  DrawBlock(3, 1);
  PrepareAnalysis();
  const SolverArrival done = LaunchAndAccept(window);
  if (!done.arrived || done.message.message != WM_SOLVER_DONE || !done.accepted || g_nodeCount != 3) {
    return CHILD_SMALL_FAILED;
  }
  UpdateProbeText(-1, -1);
  if (HostWindowText(window) != "Resistance: 4.00") return CHILD_SMALL_FAILED;
  return CHILD_OK;
}

int AnalyseUnderLimit() {
  const rlimit limit{std::size_t{1536} << 20, std::size_t{1536} << 20};
  if (setrlimit(RLIMIT_AS, &limit) != 0) return CHILD_WRONG_STATE;
  HWND window = CreateHostWindow();
  g_hStatus = window;
  g_plainAllocateRow = g_solverHeap.allocateRow;
  g_solverHeap.allocateRow = CountedAllocateRow;

  // 1.44 million nodes: rows of 29 KB each, 41 GB in all, far more than
  // the limit; the exact engine refuses them before the first row.
  g_solverEngine = ENGINE_EXACT;
  DrawBlock(1200, 1200);
  PrepareAnalysis();
  const SolverArrival arrival = LaunchAndAccept(window, 120000);
  if (g_rowsAllocated != 0) return CHILD_ROWS_ALLOCATED;
  return ExpectBoxThenSmallPictureWorks(
      window, arrival, 1440000u,
      "Not enough memory for 1440000x1440000 matrix. (15449.52GB)\r\nPlease reduce conductor surface..");
}

rlim_t MappedBytes() {
  std::FILE* file = std::fopen("/proc/self/statm", "r");
  unsigned long long pages = 0;
  if (file != nullptr) {
    if (std::fscanf(file, "%llu", &pages) != 1) pages = 0;
    std::fclose(file);
  }
  return static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// Leaves the thread no room for its stack, then lifts the limit again.
int StartWithoutRoomForAThread() {
  HWND window = CreateHostWindow();
  g_hStatus = window;
  DrawBlock(3, 1);
  PrepareAnalysis();
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0) return CHILD_WRONG_STATE;
  const rlimit tight{MappedBytes() + (rlim_t{1} << 20), limit.rlim_max};
  if (setrlimit(RLIMIT_AS, &tight) != 0) return CHILD_WRONG_STATE;
  LaunchSolverThread(window);
  if (setrlimit(RLIMIT_AS, &limit) != 0) return CHILD_WRONG_STATE;
  const SolverArrival arrival = AcceptNextMessage(window);
  if (g_solverRunning.load()) return CHILD_WRONG_STATE;
  return ExpectBoxThenSmallPictureWorks(
      window, arrival, 3u, "Not enough memory for 3x3 matrix. (0.00GB)\r\nPlease reduce conductor surface..");
}

// The child is a fresh run of this test program, not a fork: a fork would
// inherit the stacks of the threads earlier tests ended, and a cached
// stack needs no new room.
void ExpectChild(int (*body)()) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(body()), ::testing::ExitedWithCode(CHILD_OK), "");
}

TEST(RealOutOfMemory, TooLargeForTheAddressSpaceShowsTheBoxAndTheNextPictureWorks) {
  ExpectChild(AnalyseUnderLimit);
}

TEST(RealOutOfMemory, NoRoomForTheSolverThreadShowsTheBoxAndTheNextPictureWorks) {
  ExpectChild(StartWithoutRoomForAThread);
}

}  // namespace
#endif
