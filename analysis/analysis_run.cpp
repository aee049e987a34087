// The one place where an analysis starts and where its result is accepted.
#include "analysis/analysis_run.h"

#include <cstdlib>

#include "analysis/shared_state.h"
#include "analysis/solver_thread.h"

void PrepareAnalysis() {
  g_solverPhase.store(0, std::memory_order_relaxed);
  g_nodeCount = 0;
  // Both blocks are freed with free(), so whatever g_nodes is given must come from malloc.
  std::free(g_grid);
  g_grid = nullptr;
  std::free(g_nodes);
  g_nodes = nullptr;
  g_conductance = -1.0f;
  g_grid = BuildConductorGrid();
}

void LaunchSolverThread(HWND window) {
  // The grid is null when nothing conducts, the picture is too large or memory ran out.
  if (g_grid != nullptr) _beginthread(SolverThread, 0, window);
}

bool AcceptSolverResult(WPARAM wParam, LPARAM lParam) {
  g_nodeCount = static_cast<std::int32_t>(wParam & 0xFFFFFFFFu);
  g_nodes = reinterpret_cast<NodeRecord*>(lParam);
  return true;
}
