// Leaves grouped from the bottom of the dissection's tree, while the
// symbolic pass finds the fronts' borders. The dissection stops at small
// patches, but the fronts just above them are small too: a separator of a
// few pixels under a border of a few dozen rows, built, factored and
// handed on as a front of its own for a handful of columns.
//
//  1. A subtree whose unknowns and root's border together are at most
//     PATTERN_ORDER becomes one leaf: its unknowns are consecutive
//     positions ending at its root's last (the dissection's rule 9), its
//     border is the root's, and it is factored, stored and solved by its
//     pattern (leaf_patterns.h) like any leaf. The largest such subtrees
//     are taken; the positions, and so the order, stay as they were.
//  2. Every front outside the groups keeps its unknowns and border; its
//     subtree loses the fronts the groups took in.
//  3. A group's pattern is filed as soon as its root's parent turns out
//     not to fit, while its unknowns' nodes are still in the cache from
//     finding their borders.
//  4. The grouping depends on the tree and the borders alone: the same
//     fronts on any number of threads.
#pragma once
#include <cstdint>

#include "analysis/sparse/leaf_patterns.h"
#include "analysis/sparse/multifrontal.h"
#include "analysis/sparse/nested_dissection.h"

// What the grouping knows so far. While it runs, s->pattern[f] is -1 for
// a front outside every group, a pattern for a group's root, and
// IN_GROUP for a front whose subtree fits but whose group is not closed.
struct LeafGroups {
  std::int32_t* unknowns = nullptr;  // per front: its subtree's unknowns if it fits one leaf, else -1
  std::int32_t* marker = nullptr;    // per position: scratch for the patterns' border rows
  PatternBook book;
};

constexpr std::int32_t IN_GROUP = -2;

// Room for the grouping of t's fronts. False when memory ran out (nothing
// is left allocated then).
bool OpenLeafGroups(LeafGroups* groups, const EliminationTree& t);
// Once front f's border is in s (its children's before it): whether f's
// subtree fits one leaf, and the patterns of the children's groups that f
// does not take in. False when memory ran out.
bool GroupFront(LeafGroups* groups, const EliminationTree& t, const NodeRecord* nodes, FrontStructure* s,
                std::int32_t f);
// After the last front: the groups at the tree's roots, then t's fronts
// (fronts, first, size and subtree) and s's borders and patterns
// rewritten, the patterns moved into s. The factor's layout (factorStart)
// is left to the caller. The groups are released either way; false when
// memory ran out (the tree is then fit only for release).
bool CloseLeafGroups(LeafGroups* groups, EliminationTree* t, const NodeRecord* nodes, FrontStructure* s);
void ReleaseLeafGroups(LeafGroups* groups);
