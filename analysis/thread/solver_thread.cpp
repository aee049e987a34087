#include "analysis/thread/solver_thread.h"

#include "analysis/grid_analysis.h"
#include "analysis/solver_heap.h"
#include "analysis/thread/shared_state.h"

static void StoreEveryProgress(void*, float value) { StoreProgress(value); }

// The engines report to the shared state and stop when a newer analysis
// asks.
static const SolverControl kWindowControl = {&g_solverAbandoned, &g_solverPhase, StoreEveryProgress, nullptr};

void TakeOutOfMemoryExit(std::int32_t nodeCount, HWND window) {
  if (!g_solverAbandoned.load(std::memory_order_relaxed)) {
    g_solverPhase.store(0, std::memory_order_relaxed);
    g_pendingOutOfMemory.store(nodeCount, std::memory_order_relaxed);
    PostMessageA(window, WM_SOLVER_NOMEM, static_cast<WPARAM>(nodeCount), 0);
  }
  _heapmin();
}

static void Solve(HWND owner) {
  const ConductorGrid* grid = g_grid;
  const GridAnalysis analysis = AnalyseGrid(grid, g_solverEngine, g_solverThreads, kWindowControl);
  if (analysis.outcome == OUTCOME_NO_MEMORY) TakeOutOfMemoryExit(grid->nodeCount, owner);
  if (analysis.outcome != OUTCOME_SOLVED) return;
  if (g_solverAbandoned.load(std::memory_order_relaxed)) {
    g_solverHeap.release(analysis.nodes);
    return;
  }
  g_conductance = analysis.conductance;
  // The table is the window's from here on.
  g_handedOverTable.store(analysis.nodes, std::memory_order_relaxed);
  PostMessageA(owner, WM_SOLVER_DONE, static_cast<WPARAM>(grid->nodeCount),
               reinterpret_cast<LPARAM>(analysis.nodes));
  _heapmin();
  g_solverPhase.store(3, std::memory_order_relaxed);
}

void SolverThread(void* window) {
  Solve(static_cast<HWND>(window));
  // The last touch of shared state: from here a new analysis may reset it.
  g_solverRunning.store(false, std::memory_order_release);
}
