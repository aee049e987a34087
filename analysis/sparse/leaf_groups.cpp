#include "analysis/sparse/leaf_groups.h"

#include <algorithm>
#include <initializer_list>

#include "analysis/solver_heap.h"

namespace {

// The pattern of the leaf of `unknowns` positions ending at front g's last,
// under g's border; -1 when memory ran out.
std::int32_t LeafPattern(const EliminationTree& t, const NodeRecord* nodes, const FrontStructure& s,
                         PatternBook* book, std::int32_t* marker, std::int32_t g, std::int32_t unknowns) {
  const std::int32_t last = t.first[g] + t.size[g] - 1;
  const std::int32_t first = last - unknowns + 1;
  // No later leaf asks these markers what they were: they may hold the
  // border's rows now, as -2 - b for border row b.
  const std::int32_t* border = s.border + s.borderStart[g];
  for (std::int32_t b = 0; b < BorderSize(s, g); ++b) marker[border[b]] = -2 - b;
  std::uint64_t masks[PATTERN_ORDER];
  std::fill(masks, masks + unknowns, 0);
  for (std::int32_t p = first; p <= last; ++p) {
    const NodeRecord& node = nodes[t.nodeAt[p]];
    for (const std::int32_t code : {node.north, node.south, node.west, node.east}) {
      if (code < 0) continue;
      const std::int32_t q = t.position[code];
      if (q <= p) continue;
      const std::int32_t row = q <= last ? q - first : unknowns - 2 - marker[q];
      masks[p - first] |= std::uint64_t{1} << row;
    }
  }
  return FileLeafPattern(book, masks, unknowns);
}

}  // namespace

bool GroupLeaves(EliminationTree* tree, const NodeRecord* nodes, FrontStructure* s, PatternBook* book,
                 std::int32_t* marker) {
  EliminationTree& t = *tree;
  const std::int32_t fronts = t.fronts;
  // Per front: the unknowns of its subtree if that fits one leaf, else -1;
  // its parent (-1 for a root); fronts grouped away before it.
  auto* grouped = Take<std::int32_t>(fronts);
  auto* parent = Take<std::int32_t>(fronts);
  auto* removed = Take<std::int32_t>(static_cast<std::int64_t>(fronts) + 1);
  bool ok = grouped != nullptr && parent != nullptr && removed != nullptr;
  if (ok) {
    std::fill(parent, parent + fronts, -1);
    for (std::int32_t f = 0; f < fronts; ++f) {
      std::int32_t unknowns = t.size[f];
      bool fits = true;
      for (std::int32_t c = f - 1; c > f - t.subtree[f]; c -= t.subtree[c]) {
        parent[c] = f;
        fits = fits && grouped[c] >= 0;
        unknowns += grouped[c];
      }
      fits = fits && unknowns > 0 && unknowns + BorderSize(*s, f) <= PATTERN_ORDER;
      grouped[f] = fits ? unknowns : -1;
    }
    removed[0] = 0;
    for (std::int32_t f = 0; f < fronts; ++f) {
      const bool inside = grouped[f] >= 0 && parent[f] >= 0 && grouped[parent[f]] >= 0;
      removed[f + 1] = removed[f] + (inside ? 1 : 0);
    }
  }
  // Each kept front moves down by the fronts grouped away before it, its
  // border after the ones before; a group's root takes its whole subtree.
  std::int64_t used = 0;
  for (std::int32_t f = 0; f < fronts && ok; ++f) {
    if (removed[f + 1] != removed[f]) continue;
    const std::int32_t to = f - removed[f];
    std::int32_t pattern = -1;
    if (grouped[f] >= 0) {
      pattern = LeafPattern(t, nodes, *s, book, marker, f, grouped[f]);
      ok = pattern >= 0;
      t.first[to] = t.first[f] + t.size[f] - grouped[f];
      t.size[to] = grouped[f];
      t.subtree[to] = 1;
    } else {
      t.subtree[to] = t.subtree[f] - (removed[f + 1] - removed[f + 1 - t.subtree[f]]);
      t.first[to] = t.first[f];
      t.size[to] = t.size[f];
    }
    s->pattern[to] = pattern;
    const std::int64_t from = s->borderStart[f];
    const std::int64_t end = s->borderStart[f + 1];
    s->borderStart[to] = used;
    for (std::int64_t b = from; b < end; ++b) s->border[used++] = s->border[b];
  }
  if (ok) {
    t.fronts = fronts - removed[fronts];
    s->borderStart[t.fronts] = used;
  }
  Release(removed);
  Release(parent);
  Release(grouped);
  return ok;
}
