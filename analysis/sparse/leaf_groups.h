// Leaves grouped from the bottom of the dissection's tree, after the
// symbolic pass has found every front's border. The dissection stops at
// small patches, but the fronts just above them are small too: a
// separator of a few pixels under a border of a few dozen rows, built,
// factored and handed on as a front of its own for a handful of columns.
//
//  1. A subtree whose unknowns and root's border together are at most
//     PATTERN_ORDER becomes one leaf: its unknowns are consecutive
//     positions ending at its root's last (the dissection's rule 9), its
//     border is the root's, and it is factored, stored and solved by its
//     pattern (leaf_patterns.h) like any leaf. The largest such subtrees
//     are taken; the positions, and so the order, stay as they were.
//  2. Every front outside the groups keeps its unknowns and border; its
//     subtree loses the fronts the groups took in.
//  3. The grouping depends on the tree and the borders alone: the same
//     fronts on any number of threads.
#pragma once
#include <cstdint>

#include "analysis/sparse/leaf_patterns.h"
#include "analysis/sparse/multifrontal.h"
#include "analysis/sparse/nested_dissection.h"

// Groups t's fronts in place (its fronts, first, size and subtree, and the
// structure's borders), filing each leaf's pattern in `book` and setting
// s->pattern. `marker` is scratch of t->unknowns entries. The factor's
// layout (factorStart) is left to the caller. False when memory ran out
// (the tree is then fit only for release).
bool GroupLeaves(EliminationTree* t, const NodeRecord* nodes, FrontStructure* s, PatternBook* book,
                 std::int32_t* marker);
