#include "analysis/sparse/sparse_engine.h"

#include <initializer_list>
#include <thread>

#include "analysis/thread/shared_state.h"
#include "analysis/solver_heap.h"
#include "analysis/sparse/nested_dissection.h"
#include "analysis/sparse/sparse_solves.h"

namespace {

// 2.0 for each red terminal neighbour, 1.0 for each blue one.
double RightHandSide(const NodeRecord& node) {
  double sum = 0.0;
  for (const std::int32_t code : {node.north, node.south, node.west, node.east}) {
    if (code == CELL_RED_TERMINAL) sum += 2.0;
    if (code == CELL_BLUE_TERMINAL) sum += 1.0;
  }
  return sum;
}

}  // namespace

SparseOutcome SolveSparse(const ConductorGrid* grid, NodeRecord* nodes, std::int32_t nodeCount, int threads,
                          double* unrounded) {
  if (threads <= 0) threads = static_cast<int>(std::thread::hardware_concurrency());
  if (threads <= 0) threads = 1;
  EliminationTree tree;
  if (!OrderByNestedDissection(grid, nodes, nodeCount, threads, &tree)) return SPARSE_NO_MEMORY;
  FrontStructure structure;
  if (!AnalyseFronts(tree, nodes, &structure)) {
    ReleaseEliminationTree(&tree);
    return SPARSE_NO_MEMORY;
  }
  if (g_solverAbandoned.load(std::memory_order_relaxed)) {
    ReleaseFrontStructure(&structure);
    ReleaseEliminationTree(&tree);
    return SPARSE_ABANDONED;
  }

  g_solverPhase.store(1, std::memory_order_relaxed);
  double* factor = nullptr;
  SparseOutcome outcome = FactorFronts(tree, structure, nodes, threads, &factor);
  double* x = nullptr;
  if (outcome == SPARSE_SOLVED) {
    x = static_cast<double*>(g_solverHeap.allocate(static_cast<std::size_t>(tree.unknowns + 1) * sizeof(double)));
    if (x == nullptr) outcome = SPARSE_NO_MEMORY;
  }
  if (outcome == SPARSE_SOLVED) {
    g_solverPhase.store(2, std::memory_order_relaxed);
    for (std::int32_t p = 0; p < tree.unknowns; ++p) x[p] = RightHandSide(nodes[tree.nodeAt[p]]);
    if (!SolveWithFactor(tree, structure, factor, x, threads)) outcome = SPARSE_NO_MEMORY;
  }
  if (outcome == SPARSE_SOLVED) {
    for (std::int32_t k = 0; k < nodeCount; ++k) {
      const std::int32_t p = tree.position[k];
      const double potential = p >= 0 ? x[p] : -1.0;
      nodes[k].potential = static_cast<float>(potential);
      if (unrounded != nullptr) unrounded[k] = potential;
    }
  }
  if (x != nullptr) g_solverHeap.release(x);
  if (factor != nullptr) g_solverHeap.release(factor);
  ReleaseFrontStructure(&structure);
  ReleaseEliminationTree(&tree);
  return outcome;
}
