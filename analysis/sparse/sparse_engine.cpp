/*
 * Runs a sparse direct solve from the node table to the potentials: it orders the unknowns,
 * analyses the fronts, factorises, then solves in place in one vector indexed by elimination
 * position. The tree and front structure built first are read by each later step, so they are
 * released only at the end. The results are then carried back from positions to nodes, and the
 * internal outcome is translated for the caller.
 */
#include "analysis/sparse/sparse_engine.h"

#include <initializer_list>
#include <thread>

#include "analysis/potential_scale.h"
#include "analysis/solver_heap.h"
#include "analysis/sparse/nested_dissection.h"
#include "analysis/sparse/sparse_solves.h"

namespace {

// The run through its steps, with the factorisation's own outcomes.
SparseOutcome Solve(const ConductorGrid* grid, NodeRecord* nodes, std::int32_t nodeCount, int threads,
                    const SolverControl& control, double* unrounded) {
  if (threads <= 0) threads = static_cast<int>(std::thread::hardware_concurrency());
  // hardware_concurrency may return 0 when the processor count is unknown, so one thread is the
  // fallback.
  if (threads <= 0) threads = 1;
  EliminationTree tree;
  if (!OrderByNestedDissection(grid, nodes, nodeCount, threads, &tree)) return SPARSE_NO_MEMORY;
  FrontStructure structure;
  if (!AnalyseFronts(&tree, nodes, &structure)) {
    ReleaseEliminationTree(&tree);
    return SPARSE_NO_MEMORY;
  }
  if (Abandoned(control)) {
    ReleaseFrontStructure(&structure);
    ReleaseEliminationTree(&tree);
    return SPARSE_ABANDONED;
  }

  EnterPhase(control, 1);
  double* factor = nullptr;
  // From here a failure only changes `outcome`, which skips the later steps and still reaches the
  // releases at the end.
  SparseOutcome outcome = FactorFronts(tree, structure, nodes, threads, control, &factor);
  double* x = nullptr;
  if (outcome == SPARSE_SOLVED) {
    x = Take<double>(tree.unknowns);
    if (x == nullptr) outcome = SPARSE_NO_MEMORY;
  }
  if (outcome == SPARSE_SOLVED) {
    EnterPhase(control, 2);
    // Each unknown has one position, so this fills all of x, which the solve then overwrites with
    // the solution.
    FillRightHandSide(tree, nodes, nodeCount, x);
    if (!SolveWithFactor(tree, structure, factor, x, threads, control)) outcome = SPARSE_NO_MEMORY;
  }
  if (outcome == SPARSE_SOLVED) {
    // Potentials are written only after success; when memory runs out or the run is abandoned, the
    // table keeps its earlier values.
    for (std::int32_t k = 0; k < nodeCount; ++k) {
      const std::int32_t p = tree.position[k];
      const double potential = p >= 0 ? x[p] : POTENTIAL_SEPARATE;
      nodes[k].potential = static_cast<float>(potential);
      if (unrounded != nullptr) unrounded[k] = potential;
    }
  }
  Release(x);
  Release(factor);
  ReleaseFrontStructure(&structure);
  ReleaseEliminationTree(&tree);
  return outcome;
}

}  // namespace

EngineOutcome SolveSparse(const ConductorGrid* grid, NodeRecord* nodes, std::int32_t nodeCount, int threads,
                          const SolverControl& control, double* unrounded) {
  switch (Solve(grid, nodes, nodeCount, threads, control, unrounded)) {
    case SPARSE_SOLVED:
      return OUTCOME_SOLVED;
    case SPARSE_NO_MEMORY:
      return OUTCOME_NO_MEMORY;
    case SPARSE_ABANDONED:
      return OUTCOME_ABANDONED;
    case SPARSE_NOT_POSITIVE:
      break;
  }
  // Only a piece without terminal makes the system singular, and those
  // never enter it; should one slip through, nothing is shown as valid.
  for (std::int32_t k = 0; k < nodeCount; ++k) {
    nodes[k].potential = POTENTIAL_SEPARATE;
    if (unrounded != nullptr) unrounded[k] = POTENTIAL_SEPARATE;
  }
  return OUTCOME_SOLVED;
}

void FillRightHandSide(const EliminationTree& tree, const NodeRecord* nodes, std::int32_t nodeCount, double* x) {
  for (std::int32_t k = 0; k < nodeCount; ++k) {
    // Floating nodes have position -1 and no slot in x.
    if (tree.position[k] >= 0) x[tree.position[k]] = NodeRightHandSide(nodes[k]);
  }
}

double NodeRightHandSide(const NodeRecord& node) {
  double sum = 0.0;
  // Each side counts separately: red north and west with blue east gives 2 * POTENTIAL_RED +
  // POTENTIAL_BLUE.
  for (const std::int32_t code : {node.north, node.south, node.west, node.east}) {
    if (code == CELL_RED_TERMINAL) sum += POTENTIAL_RED;
    if (code == CELL_BLUE_TERMINAL) sum += POTENTIAL_BLUE;
  }
  return sum;
}
