#include "bench/sparse_phases.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include <sys/resource.h>

#include "analysis/conductor_grid.h"
#include "analysis/evaluation.h"
#include "analysis/node_table.h"
#include "analysis/potential_scale.h"
#include "analysis/solver_heap.h"
#include "analysis/sparse/sparse_engine.h"
#include "analysis/sparse/leaf_patterns.h"
#include "analysis/sparse/multifrontal.h"
#include "analysis/sparse/nested_dissection.h"
#include "analysis/sparse/sparse_solves.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// The process's system time so far, in seconds.
double SystemSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_stime.tv_sec) + static_cast<double>(usage.ru_stime.tv_usec) * 1e-6;
}

// A front of order m with k pivots: pivot j scales the r = m - 1 - j
// entries below it and updates the r (r + 1) / 2 entries of the trailing
// triangle by a product and a difference each: r (r + 2) operations. A
// leaf factored by its pattern does that for the r rows of column j's mask.
double FrontFlops(std::int64_t m, std::int64_t k, const std::uint64_t* masks) {
  double flops = 0.0;
  for (std::int64_t j = 0; j < k; ++j) {
    const double r = static_cast<double>(masks != nullptr ? CountRows(masks[j]) : m - 1 - j);
    flops += r * (r + 2.0);
  }
  return flops;
}

void Mix(std::uint64_t* hash, const void* bytes, std::size_t size) {
  const unsigned char* b = static_cast<const unsigned char*>(bytes);
  for (std::size_t i = 0; i < size; ++i) *hash = (*hash ^ b[i]) * 0x100000001B3ull;
}

}  // namespace

std::uint64_t HashOfResult(const std::vector<float>& potentials, float conductance) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  Mix(&hash, potentials.data(), potentials.size() * sizeof(float));
  Mix(&hash, &conductance, sizeof conductance);
  return hash;
}

// The steps of SolveSparse (sparse_engine.cpp) on one thread, in its order;
// the hash shows they still give its bits.
SparsePhases TimeSparsePhases() {
  SparsePhases t;
  const SolverControl control{};
  const Clock::time_point start = Clock::now();
  ConductorGrid* grid = BuildConductorGrid();
  NodeRecord* nodes = grid != nullptr ? BuildNodeTable(grid) : nullptr;
  if (nodes == nullptr) return t;
  const std::int32_t n = grid->nodeCount;
  const Clock::time_point gridDone = Clock::now();
  EliminationTree tree;
  if (!OrderByNestedDissection(grid, nodes, n, 1, &tree)) return t;
  const Clock::time_point ordered = Clock::now();
  FrontStructure structure;
  if (!AnalyseFronts(&tree, nodes, &structure)) return t;
  const double systemBefore = SystemSeconds();
  const Clock::time_point analysed = Clock::now();
  double* factor = nullptr;
  if (FactorFronts(tree, structure, nodes, 1, control, &factor) != SPARSE_SOLVED) return t;
  const Clock::time_point factored = Clock::now();
  t.factorSystem = SystemSeconds() - systemBefore;
  double* x = Take<double>(tree.unknowns);
  if (x == nullptr) return t;
  FillRightHandSide(tree, nodes, n, x);
  if (!SolveWithFactor(tree, structure, factor, x, 1, control)) return t;
  for (std::int32_t k = 0; k < n; ++k) {
    const std::int32_t p = tree.position[k];
    nodes[k].potential = static_cast<float>(p >= 0 ? x[p] : POTENTIAL_SEPARATE);
  }
  const Clock::time_point solved = Clock::now();
  const float conductance = EvaluatePotentials(nodes, n);
  const Clock::time_point evaluated = Clock::now();

  t.ok = true;
  t.unknowns = tree.unknowns;
  t.fronts = tree.fronts;
  t.factorEntries = structure.factorStart[tree.fronts];
  // The arithmetic done: a leaf pattern is factored once, for all its leaves.
  for (std::int32_t f = 0; f < tree.fronts; ++f) {
    if (ColumnsOf(structure, f) != f) continue;
    t.factorFlops += FrontFlops(tree.size[f] + BorderSize(structure, f), tree.size[f], ColumnMasks(structure, f));
  }
  t.grid = SecondsBetween(start, gridDone);
  t.ordering = SecondsBetween(gridDone, ordered);
  t.symbolic = SecondsBetween(ordered, analysed);
  t.factor = SecondsBetween(analysed, factored);
  t.solves = SecondsBetween(factored, solved);
  t.evaluation = SecondsBetween(solved, evaluated);
  std::vector<float> potentials(n);
  for (std::int32_t k = 0; k < n; ++k) potentials[k] = nodes[k].potential;
  t.resultHash = HashOfResult(potentials, conductance);
  // The process ends after this: what is still allocated goes with it.
  return t;
}
