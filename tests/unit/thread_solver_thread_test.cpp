#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "analysis/thread/analysis_run.h"
#include "analysis/thread/shared_state.h"
#include "analysis/solver_heap.h"
#include "host/host_window.h"
#include "tests/support/picture_builders.h"
#include "tests/unit/analysis_helpers.h"

#ifndef _WIN32
#include "platform/headless_window.h"
#endif

namespace {

struct PhaseAndProgress {
  int phase;
  float progress;
};
// Written on the solver thread, read after its message has arrived.
std::vector<PhaseAndProgress> g_log;
void LogProgress(float value) { g_log.push_back({g_solverPhase.load(), value}); }

bool WaitForPhase(int phase) {
  for (int i = 0; i < 1000; ++i) {
    if (g_solverPhase.load() == phase) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Solver threads are never joined and may still be inside PostMessageA
// when their message has arrived: the window they post to outlives them all.
HWND SolverWindow() {
  static const HWND window = CreateHostWindow();
  return window;
}

// Releases the grid and any published table the way a new analysis does.
void ReleaseAnalysis() {
  ClearPicture();
  PrepareAnalysis();
}

TEST(SolverThread, HandsOverTheTableWithPhasesInOrder) {
  DrawPicture({"R###B", "R###B"});
  HWND window = SolverWindow();
  g_log.clear();
  g_progressWatcher = LogProgress;
  PrepareAnalysis();
  ASSERT_NE(g_grid, nullptr);
  const SolverArrival arrival = LaunchAndAccept(window);
  ASSERT_TRUE(arrival.arrived);
  EXPECT_EQ(arrival.message.message, static_cast<UINT>(WM_SOLVER_DONE));
  EXPECT_EQ(arrival.message.wParam, 6u);
  ASSERT_TRUE(arrival.accepted);
  EXPECT_EQ(g_nodeCount, 6);
  ASSERT_EQ(g_nodes, reinterpret_cast<NodeRecord*>(arrival.message.lParam));
  const float expected[] = {1.75f, 1.5f, 1.25f, 1.75f, 1.5f, 1.25f};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(g_nodes[k].potential, expected[k]) << "node " << k;
  EXPECT_EQ(g_nodes[4].x, 2);
  EXPECT_EQ(g_conductance, 0.5f);
  EXPECT_TRUE(WaitForPhase(3));
  g_progressWatcher = nullptr;

  // Phase 0 with progress 0, one value per column, one per back step.
  std::vector<int> phases;
  for (const PhaseAndProgress& entry : g_log) phases.push_back(entry.phase);
  EXPECT_EQ(phases, (std::vector<int>{0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2}));
  ASSERT_EQ(g_log.size(), 13u);
  EXPECT_EQ(g_log[0].progress, 0.0f);
  EXPECT_EQ(g_log[6].progress, 5.0f / 6.0f);
  EXPECT_EQ(g_log[12].progress, 1.0f);

  ReleaseAnalysis();
  EXPECT_EQ(g_grid, nullptr);
  EXPECT_EQ(g_nodes, nullptr);
}

TEST(PrepareAnalysis, ResetsSharedStateAndStartsNothingWithoutAGrid) {
  HWND window = SolverWindow();
  g_solverPhase = 2;
  g_nodeCount = 7;
  g_conductance = 3.0f;
  g_nodes = static_cast<NodeRecord*>(std::malloc(sizeof(NodeRecord) * 7));
  DrawPicture({"RB.", "..."});
  PrepareAnalysis();
  EXPECT_EQ(g_solverPhase.load(), 0);
  EXPECT_EQ(g_nodeCount, 0);
  EXPECT_EQ(g_nodes, nullptr);
  EXPECT_EQ(g_conductance, -1.0f);
  EXPECT_EQ(g_grid, nullptr);
  EXPECT_FALSE(LaunchAndAccept(window, 300).arrived);
  ClearPicture();
}

// A heap that fails one chosen allocation and records every release.
struct FailingHeap {
  int failAllocate = 0;  // 1-based call number to fail, 0: none
  int failZeroed = 0;
  int allocateCalls = 0;
  int zeroedCalls = 0;
  std::vector<void*> tables;  // node table, then row table
  std::vector<void*> rows;
  std::vector<void*> released;
};
FailingHeap g_heap;

void* FailingAllocate(std::size_t bytes) {
  if (++g_heap.allocateCalls == g_heap.failAllocate) return nullptr;
  void* block = std::malloc(bytes);
  g_heap.tables.push_back(block);
  return block;
}
double* FailingAllocateRow(std::size_t count) {
  if (++g_heap.zeroedCalls == g_heap.failZeroed) return nullptr;
  auto* row = static_cast<double*>(std::calloc(count, sizeof(double)));
  g_heap.rows.push_back(row);
  return row;
}
void RecordingReleaseRow(double* values, std::size_t) {
  g_heap.released.push_back(values);
  std::free(values);
}
void RecordingRelease(void* block) {
  g_heap.released.push_back(block);
  std::free(block);
}

struct OutOfMemoryCase {
  const char* name;
  int failAllocate;
  int failZeroed;
};

const OutOfMemoryCase kOutOfMemoryCases[] = {
    {"node table", 1, 0},
    {"row table", 2, 0},
    {"row 0", 0, 1},
    {"row 5", 0, 6},
};

TEST(SolverThread, OutOfMemoryReleasesInOrderAndPostsTheFullNodeCount) {
  const SolverHeap saved = g_solverHeap;
  for (const OutOfMemoryCase& c : kOutOfMemoryCases) {
    SCOPED_TRACE(c.name);
    DrawPicture({"R########B"});  // 8 nodes
    HWND window = SolverWindow();
    g_heap = FailingHeap{};
    g_heap.failAllocate = c.failAllocate;
    g_heap.failZeroed = c.failZeroed;
    g_solverHeap = {FailingAllocate, FailingAllocateRow, RecordingReleaseRow, RecordingRelease};
    PrepareAnalysis();
#ifndef _WIN32
    const int heapMins = HeadlessHeapMinCount();
#endif
    const SolverArrival arrival = LaunchAndAccept(window);
    ASSERT_TRUE(arrival.arrived);
    EXPECT_EQ(arrival.message.message, static_cast<UINT>(WM_SOLVER_NOMEM));
    EXPECT_EQ(arrival.message.wParam, 8u);
    EXPECT_EQ(arrival.message.lParam, 0);
    EXPECT_TRUE(arrival.accepted);
    EXPECT_FALSE(AcceptNextMessage(window, 100).arrived);
    EXPECT_EQ(g_solverPhase.load(), 0);

    // Rows last to first, then the row table, then the node table.
    std::vector<void*> expected(g_heap.rows.rbegin(), g_heap.rows.rend());
    expected.insert(expected.end(), g_heap.tables.rbegin(), g_heap.tables.rend());
    EXPECT_EQ(g_heap.released, expected);
    if (c.failZeroed == 6) {
      EXPECT_EQ(g_heap.rows.size(), 5u);
    }
#ifndef _WIN32
    // What was released goes back to the system: the thread's last act
    // before it ends.
    while (g_solverRunning.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(HeadlessHeapMinCount(), heapMins + 1);
#endif

    g_solverHeap = saved;
    ReleaseAnalysis();
    }
}

}  // namespace
