// New analyses started while the previous solver thread still runs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "analysis/thread/analysis_run.h"
#include "analysis/thread/shared_state.h"
#include "analysis/solver_heap.h"
#include "host/host_window.h"
#include "tests/support/picture_builders.h"
#include "tests/unit/analysis_helpers.h"

namespace {

// Rows come from the system's pages, which the leak checker does not see:
// count them here instead.
std::atomic<long> g_liveRows{0};
SolverHeap g_plainHeap;
double* CountedAllocateRow(std::size_t count) {
  double* row = g_plainHeap.allocateRow(count);
  if (row != nullptr) ++g_liveRows;
  return row;
}
void CountedReleaseRow(double* values, std::size_t count) {
  if (values != nullptr) --g_liveRows;
  g_plainHeap.releaseRow(values, count);
}

// A block of w x h squares between a red column and a blue one, with a
// separate piece below when `island` is set.
void DrawStrip(std::int32_t w, std::int32_t h, bool island) {
  ResetPicture(w + 2, h + 3);
  for (std::int32_t y = 0; y < h; ++y) {
    PaintPixel(0, y, 'R');
    for (std::int32_t x = 1; x <= w; ++x) PaintPixel(x, y, '#');
    PaintPixel(w + 1, y, 'B');
  }
  if (island) {
    PaintPixel(1, h + 1, '#');
    PaintPixel(2, h + 1, '#');
  }
}

// A published table must belong to the grid it is published with.
void ExpectTableMatchesGrid() {
  ASSERT_NE(g_grid, nullptr);
  ASSERT_NE(g_nodes, nullptr);
  ASSERT_EQ(g_nodeCount, g_grid->nodeCount);
  for (std::int32_t k = 0; k < g_nodeCount; ++k) {
    const NodeRecord& node = g_nodes[k];
    ASSERT_EQ(g_grid->cells[node.y * g_grid->width + node.x], k) << "node " << k;
  }
}

// Accepts every queued message as the window does; returns how many
// tables were published.
int PumpMessages(HWND window, int timeoutMs) {
  for (int published = 0;;) {
    const SolverArrival arrival = AcceptNextMessage(window, timeoutMs);
    if (!arrival.arrived) return published;
    if (arrival.message.message == WM_SOLVER_NOMEM) {
      ADD_FAILURE() << "unexpected out of memory";
    } else if (arrival.accepted) {
      ++published;
      ExpectTableMatchesGrid();
    }
  }
}

TEST(OverlappingAnalyses, OnlyTheLastAnalysisPublishesAndNothingLeaks) {
  static const HWND window = CreateHostWindow();
  g_plainHeap = g_solverHeap;
  g_solverHeap.allocateRow = CountedAllocateRow;
  g_solverHeap.releaseRow = CountedReleaseRow;

  std::mt19937 random(20261215);
  std::uniform_int_distribution<int> width(1, 90);
  std::uniform_int_distribution<int> height(1, 40);
  std::uniform_int_distribution<int> delayUs(0, 3000);
  std::int32_t lastW = 0, lastH = 0;
  bool lastIsland = false;
  int overlapped = 0;
  for (int run = 0; run < 200; ++run) {
    lastW = width(random);
    lastH = height(random);
    lastIsland = run % 3 == 0;
    DrawStrip(lastW, lastH, lastIsland);
    if (g_solverRunning.load()) ++overlapped;
    PrepareAnalysis();
    ASSERT_EQ(g_nodes, nullptr);
    ASSERT_EQ(g_conductance, -1.0f);
    ASSERT_EQ(g_solverPhase.load(), 0);
    LaunchSolverThread(window);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    PumpMessages(window, 0);
  }
  EXPECT_GT(overlapped, 50) << "the runs hardly overlapped: nothing was tested";
  // The last analysis runs to its end; whatever else is still queued
  // belongs to superseded ones.
  const bool publishedEarly = g_nodes != nullptr;
  int published = 0;
  for (int i = 0; i < 200 && g_nodes == nullptr; ++i) published += PumpMessages(window, 100);
  published += PumpMessages(window, 200);
  EXPECT_EQ(published, publishedEarly ? 0 : 1);
  ExpectTableMatchesGrid();

  // The published results are exactly those of a fresh solve of the last picture.
  const float conductance = g_conductance;
  std::vector<NodeRecord> published_nodes(g_nodes, g_nodes + g_nodeCount);
  DrawStrip(lastW, lastH, lastIsland);
  const SolvedPicture fresh = SolveLeftImage();
  ASSERT_EQ(fresh.nodeCount, static_cast<std::int32_t>(published_nodes.size()));
  EXPECT_EQ(FloatBits(conductance), FloatBits(fresh.conductance));
  for (std::int32_t k = 0; k < fresh.nodeCount; ++k) {
    EXPECT_EQ(FloatBits(published_nodes[k].potential), FloatBits(fresh.nodes[k].potential)) << k;
  }

  for (int i = 0; i < 1000 && g_solverRunning.load(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(g_solverRunning.load());
  EXPECT_EQ(g_solverPhase.load(), 3);
  EXPECT_EQ(g_liveRows.load(), 0);
  g_solverHeap = g_plainHeap;
  ClearPicture();
  PrepareAnalysis();
}

TEST(OverlappingAnalyses, LateMessagesOfASupersededAnalysisAreReleased) {
  static const HWND window = CreateHostWindow();
  DrawStrip(3, 2, false);
  PrepareAnalysis();
  LaunchSolverThread(window);
  // Let it finish and post, but do not take the message yet.
  for (int i = 0; i < 2000 && g_solverRunning.load(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_FALSE(g_solverRunning.load());

  DrawStrip(5, 1, false);
  PrepareAnalysis();  // supersedes the finished one; its message is queued
  const SolverArrival stale = AcceptNextMessage(window, 1000);
  ASSERT_TRUE(stale.arrived);
  ASSERT_EQ(stale.message.message, static_cast<UINT>(WM_SOLVER_DONE));
  EXPECT_FALSE(stale.accepted);
  EXPECT_EQ(g_nodes, nullptr);

  const SolverArrival current = LaunchAndAccept(window);
  ASSERT_TRUE(current.arrived);
  EXPECT_EQ(current.message.message, static_cast<UINT>(WM_SOLVER_DONE));
  EXPECT_TRUE(current.accepted);
  EXPECT_EQ(g_nodeCount, 5);
  ExpectTableMatchesGrid();
  // A stale out-of-memory message does not raise the box either.
  EXPECT_FALSE(AcceptOutOfMemory(12345));
  ClearPicture();
  PrepareAnalysis();
}

}  // namespace
