/*
 * Merges small subtrees of the elimination tree into single leaves and rewrites the tree and
 * borders without the fronts absorbed. GroupFront needs the fronts in increasing number, children
 * before parents, because it sums the children's counts in `unknowns`. A group stays provisional
 * until its parent fails to fit or it proves to be a root; then its pattern is filed.
 * CloseLeafGroups closes the roots' groups first, since patterns are built from the old numbering,
 * and only then compacts the arrays in place.
 */
#include "analysis/sparse/leaf_groups.h"

#include <initializer_list>

#include "analysis/solver_heap.h"

namespace {

// The pattern of the leaf of `unknowns` positions ending at front g's last,
// under g's border; -1 when memory ran out.
std::int32_t LeafPattern(LeafGroups* groups, const EliminationTree& t, const NodeRecord* nodes,
                         const FrontStructure& s, std::int32_t g, std::int32_t unknowns) {
  const std::int32_t last = t.first[g] + t.size[g] - 1;
  const std::int32_t first = last - unknowns + 1;
  // Only the border's markers are read, each just written.
  std::int32_t* marker = groups->marker;
  const std::int32_t* border = s.border + s.borderStart[g];
  // Border rows follow the leaf's own: with 30 unknowns, the border's first position gets row 30.
  for (std::int32_t b = 0; b < BorderSize(s, g); ++b) marker[border[b]] = unknowns + b;
  std::uint64_t couplings[PATTERN_ORDER];
  std::uint8_t degrees[PATTERN_ORDER];
  for (std::int32_t p = first; p <= last; ++p) {
    const NodeRecord& node = nodes[t.nodeAt[p]];
    std::uint64_t rows = 0;
    std::uint8_t degree = 0;
    for (const std::int32_t code : {node.north, node.south, node.west, node.east}) {
      // A terminal adds to the diagonal but is no unknown, so it sets no row.
      if (code == CELL_RED_TERMINAL || code == CELL_BLUE_TERMINAL) ++degree;
      if (code < 0) continue;
      ++degree;
      const std::int32_t q = t.position[code];
      // Each coupling is kept once, in the earlier column; the degree has already counted the
      // neighbour either way.
      if (q <= p) continue;
      rows |= std::uint64_t{1} << (q <= last ? q - first : marker[q]);
    }
    couplings[p - first] = rows;
    degrees[p - first] = degree;
  }
  return FileLeafPattern(&groups->book, couplings, degrees, unknowns);
}

bool CloseGroup(LeafGroups* groups, const EliminationTree& t, const NodeRecord* nodes, FrontStructure* s,
                std::int32_t g) {
  s->pattern[g] = LeafPattern(groups, t, nodes, *s, g, groups->unknowns[g]);
  return s->pattern[g] >= 0;
}

}  // namespace

bool OpenLeafGroups(LeafGroups* groups, const EliminationTree& t) {
  *groups = LeafGroups{};
  groups->unknowns = Take<std::int32_t>(t.fronts);
  groups->marker = Take<std::int32_t>(t.unknowns);
  if (groups->unknowns == nullptr || groups->marker == nullptr ||
      !OpenPatternBook(&groups->book, t.fronts, t.unknowns)) {
    ReleaseLeafGroups(groups);
    return false;
  }
  return true;
}

bool GroupFront(LeafGroups* groups, const EliminationTree& t, const NodeRecord* nodes, FrontStructure* s,
                std::int32_t f) {
  std::int32_t unknowns = t.size[f];
  bool fits = true;
  // Children from last to first: f - 1 is the last, and stepping by a child's subtree reaches its
  // sibling. With f = 6 and subtree sizes 7 for f, 3 for front 5 and 3 for front 2, c takes 5, 2
  // and stops at -1.
  for (std::int32_t c = f - 1; c > f - t.subtree[f]; c -= t.subtree[c]) {
    fits = fits && groups->unknowns[c] >= 0;
    // A child that does not fit adds -1 here, harmless because `fits` is already false.
    unknowns += groups->unknowns[c];
  }
  fits = fits && unknowns > 0 && unknowns + BorderSize(*s, f) <= PATTERN_ORDER;
  groups->unknowns[f] = fits ? unknowns : -1;
  s->pattern[f] = fits ? IN_GROUP : -1;
  if (fits) return true;
  for (std::int32_t c = f - 1; c > f - t.subtree[f]; c -= t.subtree[c]) {
    // Groups deeper down were closed when this child itself failed to fit.
    if (groups->unknowns[c] >= 0 && !CloseGroup(groups, t, nodes, s, c)) return false;
  }
  return true;
}

bool CloseLeafGroups(LeafGroups* groups, EliminationTree* tree, const NodeRecord* nodes, FrontStructure* s) {
  EliminationTree& t = *tree;
  const std::int32_t fronts = t.fronts;
  bool ok = true;
  for (std::int32_t root = fronts - 1; root >= 0 && ok; root -= t.subtree[root]) {
    if (groups->unknowns[root] >= 0) ok = CloseGroup(groups, t, nodes, s, root);
  }
  // Fronts taken into a group before each front.
  auto* before = Take<std::int32_t>(static_cast<std::int64_t>(fronts) + 1);
  ok = ok && before != nullptr;
  if (ok) {
    before[0] = 0;
    for (std::int32_t f = 0; f < fronts; ++f) before[f + 1] = before[f] + (s->pattern[f] == IN_GROUP ? 1 : 0);
  }
  // Each kept front moves down by the fronts grouped away before it, its
  // border after the ones before; a group's root takes its whole subtree.
  std::int64_t used = 0;
  for (std::int32_t f = 0; f < fronts && ok; ++f) {
    const std::int32_t pattern = s->pattern[f];
    if (pattern == IN_GROUP) continue;
    const std::int32_t to = f - before[f];
    if (pattern >= 0) {
      // Must precede the write of size: `to` may equal f, and the old size is needed here. First
      // 40, size 4 and 30 unknowns give 14.
      t.first[to] = t.first[f] + t.size[f] - groups->unknowns[f];
      t.size[to] = groups->unknowns[f];
      t.subtree[to] = 1;
    } else {
      // The difference counts the grouped fronts within f's subtree: 7 fronts with 4 absorbed
      // leave 3.
      t.subtree[to] = t.subtree[f] - (before[f] - before[f + 1 - t.subtree[f]]);
      t.first[to] = t.first[f];
      t.size[to] = t.size[f];
    }
    s->pattern[to] = pattern;
    const std::int64_t from = s->borderStart[f];
    const std::int64_t end = s->borderStart[f + 1];
    s->borderStart[to] = used;
    // `used` never passes `from`, so copying forward overwrites no entry still to be read.
    for (std::int64_t b = from; b < end; ++b) s->border[used++] = s->border[b];
  }
  if (ok) {
    t.fronts = fronts - before[fronts];
    s->borderStart[t.fronts] = used;
  }
  Release(before);
  if (!ok) {
    ReleaseLeafGroups(groups);
    return false;
  }
  ok = ClosePatternBook(&groups->book, s);
  ReleaseLeafGroups(groups);
  return ok;
}

void ReleaseLeafGroups(LeafGroups* groups) {
  ReleasePatternBook(&groups->book);
  Release(groups->marker);
  Release(groups->unknowns);
}
