// The one place where an analysis starts and where its result is accepted.
//
// Overlapping analyses: a new analysis may start while the previous solver
// thread still runs. The new one first sets g_solverAbandoned and waits for
// g_solverRunning to drop; the old thread looks at the flag once per column,
// row or back-substitution step, releases what it holds and ends, so the wait
// lasts one such step. Only then are the grid freed and the shared values
// reset: the old thread has stopped reading the grid and writing phase,
// progress and conductance. A completion message it posted just before
// stopping may still be queued; it carries a table that is not
// g_handedOverTable, and AcceptSolverResult releases it instead of
// publishing it (likewise for WM_SOLVER_NOMEM and g_pendingOutOfMemory).
#include "analysis/thread/analysis_run.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "analysis/solver_heap.h"
#include "analysis/thread/shared_state.h"
#include "analysis/thread/solver_thread.h"

static void StopRunningSolver() {
  if (!g_solverRunning.load(std::memory_order_acquire)) return;
  g_solverAbandoned.store(true, std::memory_order_relaxed);
  while (g_solverRunning.load(std::memory_order_acquire)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void PrepareAnalysis() {
  StopRunningSolver();
  g_solverAbandoned.store(false, std::memory_order_relaxed);
  g_handedOverTable.store(nullptr, std::memory_order_relaxed);
  g_pendingOutOfMemory.store(-1, std::memory_order_relaxed);

  g_solverPhase.store(0, std::memory_order_relaxed);
  g_nodeCount = 0;
  std::free(g_grid);
  g_grid = nullptr;
  ReleaseSolverBlock(g_nodes);
  g_nodes = nullptr;
  g_conductance = -1.0f;
  g_grid = BuildConductorGrid();
}

void LaunchSolverThread(HWND window) {
  if (g_grid == nullptr) return;
  g_solverRunning.store(true, std::memory_order_relaxed);
  if (_beginthread(SolverThread, 0, window) == static_cast<std::uintptr_t>(-1)) {
    // No stack for the thread: as short of memory as a matrix that does
    // not fit, and reported the same way.
    g_solverRunning.store(false, std::memory_order_relaxed);
    TakeOutOfMemoryExit(g_grid->nodeCount, window);
  }
}

bool AcceptSolverResult(WPARAM wParam, LPARAM lParam) {
  auto* table = reinterpret_cast<NodeRecord*>(lParam);
  NodeRecord* expected = table;
  if (table == nullptr ||
      !g_handedOverTable.compare_exchange_strong(expected, nullptr, std::memory_order_relaxed)) {
    ReleaseSolverBlock(table);  // a superseded analysis's table
    return false;
  }
  g_nodeCount = static_cast<std::int32_t>(wParam & 0xFFFFFFFFu);
  g_nodes = table;
  return true;
}

bool AcceptOutOfMemory(WPARAM wParam) {
  std::int64_t expected = static_cast<std::int64_t>(wParam & 0xFFFFFFFFu);
  return g_pendingOutOfMemory.compare_exchange_strong(expected, -1, std::memory_order_relaxed);
}
