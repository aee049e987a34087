/*
 * Carries one grid through node table, engine and evaluation, and settles who owns the two
 * buffers. The result starts out as out of memory with null pointers, so the early returns hand it
 * back unchanged.
 */
#include "analysis/grid_analysis.h"

#include "analysis/evaluation.h"
#include "analysis/exact/exact_engine.h"
#include "analysis/solver_heap.h"
#include "analysis/sparse/sparse_engine.h"

GridAnalysis AnalyseGrid(const ConductorGrid* grid, SolverEngine requested, int threads,
                         const SolverControl& control, bool unrounded) {
  const std::int32_t n = grid->nodeCount;
  GridAnalysis analysis{OUTCOME_NO_MEMORY, EngineFor(requested, n), nullptr, 0.0f, 0.0, nullptr};
  EnterPhase(control, 0);
  ReportProgress(control, 0.0f);
  NodeRecord* nodes = BuildNodeTable(grid);
  if (nodes == nullptr) return analysis;
  double* x = nullptr;
  if (unrounded) {
    x = static_cast<double*>(g_solverHeap.allocate(static_cast<std::size_t>(n) * sizeof(double)));
    if (x == nullptr) {
      g_solverHeap.release(nodes);
      return analysis;
    }
  }
  // Both engines write potentials into the same node table and, when x is not null, the unrounded
  // ones into x, so the evaluation below need not know which ran.
  analysis.outcome = analysis.engine == ENGINE_SPARSE ? SolveSparse(grid, nodes, n, threads, control, x)
                                                      : SolveExact(nodes, n, control, x);
  // Only a solved run passes nodes and x to the caller; otherwise they are released here and the
  // result's pointers stay null.
  if (analysis.outcome == OUTCOME_SOLVED) {
    analysis.conductance = EvaluatePotentials(nodes, n);
    if (x != nullptr) analysis.unroundedConductance = UnroundedConductance(nodes, x, n);
    analysis.nodes = nodes;
    analysis.unrounded = x;
  } else {
    g_solverHeap.release(nodes);
    if (x != nullptr) g_solverHeap.release(x);
  }
  return analysis;
}
