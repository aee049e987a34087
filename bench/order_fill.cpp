/*
 * Counts the nonzeros an elimination order leaves in L for the picture's equations, without
 * computing a numeric factor. CountOrderFill builds the grid and node table, then derives two
 * views of them: the peer system, which gives CHOLMOD its matrix, and the elimination tree, which
 * gives our order. LowerPattern turns the first into a pattern, and FactorNonzeros analyses that
 * same pattern once per order, so the counts differ by order alone.
 */
#include "bench/order_fill.h"

#include <cholmod.h>

#include <vector>

#include "analysis/conductor_grid.h"
#include "analysis/node_table.h"
#include "analysis/sparse/multifrontal.h"
#include "analysis/sparse/nested_dissection.h"
#include "bench/peer_system.h"

namespace {

// The lower triangle's pattern of the kept equations, as CHOLMOD takes it.
cholmod_sparse* LowerPattern(const PeerSystem& s, cholmod_common* common) {
  // Starts at one diagonal entry per equation. Equations coupled as a chain 0-1-2 give 3 + 2 = 5
  // entries, p = 0, 2, 4, 5 and i = 0, 1, 1, 2, 2.
  std::size_t lower = static_cast<std::size_t>(s.size);
  for (std::int32_t r = 0; r < s.size; ++r) {
    for (std::int32_t e = s.start[r]; e < s.start[r + 1]; ++e) lower += s.columns[e] > r;
  }
  cholmod_sparse* a = cholmod_allocate_sparse(s.size, s.size, lower, 1, 1, -1, CHOLMOD_PATTERN, common);
  if (a == nullptr) return nullptr;
  int* p = static_cast<int*>(a->p);
  int* i = static_cast<int*>(a->i);
  int at = 0;
  // The system is symmetric, so row c's columns beyond c are also column c's rows below the
  // diagonal. Writing the diagonal first and the rest ascending keeps the sorted flag passed above
  // true.
  for (std::int32_t c = 0; c < s.size; ++c) {
    p[c] = at;
    i[at++] = c;
    for (std::int32_t e = s.start[c]; e < s.start[c + 1]; ++e) {
      if (s.columns[e] > c) i[at++] = s.columns[e];
    }
  }
  p[s.size] = at;
  return a;
}

// nnz(L) with one order: `ordering` a CHOLMOD_ method, `given` the
// permutation for CHOLMOD_GIVEN. -1 when CHOLMOD cannot use that order.
std::int64_t FactorNonzeros(cholmod_sparse* a, int ordering, std::vector<int>* given, cholmod_common* common) {
  common->nmethods = 1;
  common->method[0].ordering = ordering;
  common->supernodal = CHOLMOD_SIMPLICIAL;  // the count, not a factor's layout
  common->postorder = 0;                    // a postorder changes no count
  cholmod_factor* factor =
      cholmod_analyze_p(a, given != nullptr ? given->data() : nullptr, nullptr, 0, common);
  // A factor returned with a warning status counts as a failure too.
  const bool ok = factor != nullptr && common->status == CHOLMOD_OK;
  const std::int64_t nonzeros = ok ? static_cast<std::int64_t>(common->method[0].lnz) : -1;
  cholmod_free_factor(&factor, common);
  common->status = CHOLMOD_OK;
  return nonzeros;
}

}  // namespace

OrderFill CountOrderFill() {
  OrderFill fill;
  ConductorGrid* grid = BuildConductorGrid();
  NodeRecord* nodes = grid != nullptr ? BuildNodeTable(grid) : nullptr;
  if (nodes == nullptr) return fill;
  const std::int32_t n = grid->nodeCount;
  const PeerSystem system = BuildPeerSystem(nodes, n);
  EliminationTree tree;
  FrontStructure structure;
  if (!OrderByNestedDissection(grid, nodes, n, 1, &tree) || !AnalyseFronts(&tree, nodes, &structure)) return fill;
  // Both leave out the pieces that touch no terminal: the same unknowns.
  if (tree.unknowns != system.size) return fill;
  fill.unknowns = system.size;
  for (std::int32_t f = 0; f < tree.fronts; ++f) {
    fill.oursStored += ColumnsEnd(structure, f) - ColumnsStart(structure, f);
  }
  // From node index to kept equation, -1 for nodes of dropped pieces. With nodeOf = 0, 2, 3 it
  // reads 0, -1, 1, 2, and an elimination order of nodes 3, 0, 2 becomes the permutation 2, 0, 1.
  std::vector<int> keptIndex(n, -1);
  for (std::int32_t r = 0; r < system.size; ++r) keptIndex[system.nodeOf[r]] = r;
  // CHOLMOD's Perm[k]: the equation eliminated k-th.
  std::vector<int> ours(system.size);
  for (std::int32_t p = 0; p < tree.unknowns; ++p) ours[p] = keptIndex[tree.nodeAt[p]];

  cholmod_common common;
  cholmod_start(&common);
  // An order CHOLMOD cannot use then prints nothing and shows only as -1.
  common.print = 0;
  common.error_handler = nullptr;
  cholmod_sparse* a = LowerPattern(system, &common);
  if (a != nullptr) {
    fill.ours = FactorNonzeros(a, CHOLMOD_GIVEN, &ours, &common);
    fill.amd = FactorNonzeros(a, CHOLMOD_AMD, nullptr, &common);
    fill.metis = FactorNonzeros(a, CHOLMOD_METIS, nullptr, &common);
    fill.nesdis = FactorNonzeros(a, CHOLMOD_NESDIS, nullptr, &common);
    // METIS is left out, so its absence does not spoil the other counts.
    fill.ok = fill.ours > 0 && fill.amd > 0 && fill.nesdis > 0;
  }
  cholmod_free_sparse(&a, &common);
  cholmod_finish(&common);
  ReleaseFrontStructure(&structure);
  ReleaseEliminationTree(&tree);
  return fill;
}
