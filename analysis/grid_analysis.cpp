#include "analysis/grid_analysis.h"

#include "analysis/evaluation.h"
#include "analysis/exact/exact_engine.h"
#include "analysis/solver_heap.h"
#include "analysis/sparse/sparse_engine.h"

GridAnalysis AnalyseGrid(const ConductorGrid* grid, SolverEngine requested, int threads,
                         const SolverControl& control) {
  const std::int32_t n = grid->nodeCount;
  GridAnalysis analysis{OUTCOME_NO_MEMORY, EngineFor(requested, n), nullptr, 0.0f};
  EnterPhase(control, 0);
  ReportProgress(control, 0.0f);
  NodeRecord* nodes = BuildNodeTable(grid);
  if (nodes == nullptr) return analysis;
  analysis.outcome = analysis.engine == ENGINE_SPARSE ? SolveSparse(grid, nodes, n, threads, control)
                                                      : SolveExact(nodes, n, control);
  if (analysis.outcome != OUTCOME_SOLVED) {
    g_solverHeap.release(nodes);
    return analysis;
  }
  analysis.conductance = EvaluatePotentials(nodes, n);
  analysis.nodes = nodes;
  return analysis;
}
