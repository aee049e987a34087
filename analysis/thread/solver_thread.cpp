#include "analysis/thread/solver_thread.h"

#include "analysis/exact/back_substitution.h"
#include "analysis/exact/elimination.h"
#include "analysis/engine_choice.h"
#include "analysis/evaluation.h"
#include "analysis/node_table.h"
#include "analysis/thread/shared_state.h"
#include "analysis/sparse/sparse_engine.h"
#include "analysis/exact/system_assembly.h"

static bool Abandoned() { return g_solverAbandoned.load(std::memory_order_relaxed); }

// The node table solved by the exact engine; false when it is gone (out of
// memory, taken care of, or abandoned).
static bool SolveExact(NodeRecord* nodes, std::int32_t n, HWND owner) {
  MatrixRow* rows = AssembleSystem(nodes, n, owner);
  if (rows == nullptr) return false;
  g_solverPhase.store(1, std::memory_order_relaxed);
  if (!ForwardEliminate(rows, n)) {
    TakeOutOfMemoryExit(rows, n, nodes, n, owner);
    return false;
  }
  if (!Abandoned()) {
    g_solverPhase.store(2, std::memory_order_relaxed);
    BackSubstitute(rows, n, nodes);
  }
  if (Abandoned()) {
    ReleaseSolverData(rows, n, nodes);
    return false;
  }
  g_conductance = EvaluateSolution(rows, nodes, n);
  return true;
}

static bool SolveWithSparseEngine(const ConductorGrid* grid, NodeRecord* nodes, std::int32_t n, HWND owner) {
  switch (SolveSparse(grid, nodes, n, g_solverThreads)) {
    case SPARSE_SOLVED:
      g_conductance = EvaluatePotentials(nodes, n);
      return true;
    case SPARSE_NO_MEMORY:
      TakeOutOfMemoryExit(nullptr, 0, nodes, n, owner);
      return false;
    case SPARSE_NOT_POSITIVE:
      // Only a piece without terminal makes the system singular, and those
      // never enter it; should one slip through, nothing is shown as valid.
      for (std::int32_t k = 0; k < n; ++k) nodes[k].potential = -1.0f;
      g_conductance = EvaluatePotentials(nodes, n);
      return true;
    case SPARSE_ABANDONED:
      break;
  }
  ReleaseSolverData(nullptr, 0, nodes);
  return false;
}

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
  const bool solved = EngineFor(n) == ENGINE_SPARSE ? SolveWithSparseEngine(grid, nodes, n, owner)
                                                    : SolveExact(nodes, n, owner);
  if (!solved) return;
  if (Abandoned()) {
    ReleaseSolverData(nullptr, 0, nodes);
    return;
  }

  // The table is the window's from here on.
  g_handedOverTable.store(nodes, std::memory_order_relaxed);
  PostMessageA(owner, WM_SOLVER_DONE, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(nodes));
  _heapmin();
  g_solverPhase.store(3, std::memory_order_relaxed);
}

void SolverThread(void* window) {
  Solve(static_cast<HWND>(window));
  // The last touch of shared state: from here a new analysis may reset it.
  g_solverRunning.store(false, std::memory_order_release);
}
