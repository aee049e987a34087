/*
 * Runs one analysis from g_grid to a posted result: node table, matrix rows, elimination, back
 * substitution, then conductance. Progress and abandonment pass through shared atomics, polled
 * here between the long steps. An abandoned run releases its data and returns before the
 * hand-over.
 */
#include "analysis/solver_thread.h"

#include "analysis/elimination.h"
#include "analysis/evaluation.h"
#include "analysis/node_table.h"
#include "analysis/shared_state.h"
#include "analysis/system_assembly.h"

static bool Abandoned() { return g_solverAbandoned.load(std::memory_order_relaxed); }

static void Solve(HWND owner) {
  const ConductorGrid* grid = g_grid;
  const std::int32_t n = grid->nodeCount;
  g_solverPhase.store(0, std::memory_order_relaxed);
  StoreProgress(0.0f);

  NodeRecord* nodes = BuildNodeTable(grid);
  if (nodes == nullptr) {
    TakeOutOfMemoryExit(nullptr, 0, nullptr, n, owner);
    return;
  }
  MatrixRow* rows = AssembleSystem(nodes, n, owner);
  if (rows == nullptr) return;

  g_solverPhase.store(1, std::memory_order_relaxed);
  ForwardEliminate(rows, n);
  if (!Abandoned()) {
    g_solverPhase.store(2, std::memory_order_relaxed);
    BackSubstitute(rows, n, nodes);
  }
  // Catches a request that made the run skip back substitution as well as one raised during it,
  // while rows and nodes are both still held.
  if (Abandoned()) {
    ReleaseSolverData(rows, n, nodes, n);
    return;
  }
  g_conductance = EvaluateSolution(rows, nodes, n);
  if (Abandoned()) {
    ReleaseSolverData(nullptr, 0, nodes, n);
    return;
  }

  // The table is the window's from here on.
  g_handedOverTable.store(nodes, std::memory_order_relaxed);
  PostMessageA(owner, WM_SOLVER_DONE, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(nodes));
  _heapmin();
  g_solverPhase.store(3, std::memory_order_relaxed);
}

// Solve returns early in several places; as a separate function, each return still reaches the
// store that clears g_solverRunning.
void SolverThread(void* window) {
  Solve(static_cast<HWND>(window));
  // The last touch of shared state: from here a new analysis may reset it.
  g_solverRunning.store(false, std::memory_order_release);
}
