#include "analysis/solver_thread.h"

#include "analysis/elimination.h"
#include "analysis/evaluation.h"
#include "analysis/node_table.h"
#include "analysis/shared_state.h"
#include "analysis/system_assembly.h"

void SolverThread(void* window) {
  const HWND owner = static_cast<HWND>(window);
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
  g_solverPhase.store(2, std::memory_order_relaxed);
  BackSubstitute(rows, n, nodes);
  g_conductance = EvaluateSolution(rows, nodes, n);

  // The table is the window's from here on.
  PostMessageA(owner, WM_SOLVER_DONE, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(nodes));
  _heapmin();
  g_solverPhase.store(3, std::memory_order_relaxed);
}
