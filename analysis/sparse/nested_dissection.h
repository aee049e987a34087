// The elimination order of the sparse engine: nested dissection on the
// pixel grid, and the tree of fronts that it yields.
#pragma once
#include <cstdint>

#include "analysis/conductor_grid.h"
#include "analysis/node_table.h"

// Fronts are numbered in postorder: a front's subtree is the range
// (f - subtree[f], f], and its children are f - 1, then f - 1 - subtree[f - 1],
// and so on while they stay inside that range. A front's own unknowns are
// the consecutive positions first[f] .. first[f] + size[f] - 1; size is 0 for
// a separator that met no conducting pixel.
struct EliminationTree {
  std::int32_t unknowns;  // nodes that enter the system
  std::int32_t* position;  // per node: its place in the elimination order; -1 floating
  std::int32_t* nodeAt;    // per position: the node
  std::int32_t fronts;
  std::int32_t* first;
  std::int32_t* size;
  std::int32_t* subtree;  // fronts in the subtree, the front itself included
};

// Leaves of the dissection hold at most this many unknowns.
constexpr std::int32_t LEAF_UNKNOWNS = 16;

// Takes nodes whose piece touches no terminal out of the system and orders
// the rest, on up to `threads` threads with the same order on any number.
// False when memory ran out (nothing is left allocated then).
//
// Each thread counts the conducting pixels per line in up to
// lineCountBytes, a set of counts for each level of the dissection; a
// picture wide enough to need more counts its deeper regions by scanning
// instead: the order is the same with any room.
constexpr std::int64_t LINE_COUNT_BYTES = std::int64_t{8} << 20;
bool OrderByNestedDissection(const ConductorGrid* grid, const NodeRecord* nodes, std::int32_t nodeCount,
                             int threads, EliminationTree* tree, std::int64_t lineCountBytes = LINE_COUNT_BYTES);
void ReleaseEliminationTree(EliminationTree* tree);
