/*
 * Turns the node table into sparse equations and writes a solution back to it. Union-find first
 * groups the nodes into connected pieces and marks those with a terminal; only their nodes are
 * numbered and given a row. The nodeOf list made on the way leads each solution value back to its
 * node.
 */
#include "bench/peer_system.h"

#include <algorithm>
#include <cstdlib>

#include "analysis/conductor_grid.h"
#include "analysis/potential_scale.h"

namespace {

std::int32_t Root(std::vector<std::int32_t>& parent, std::int32_t k) {
  while (parent[k] != k) {
    // Halves the path while climbing, so later lookups are shorter; the root stays the same.
    parent[k] = parent[parent[k]];
    k = parent[k];
  }
  return k;
}

// Pieces (connected sets of nodes) that touch a red or blue terminal pixel.
std::vector<bool> AnchoredNodes(const NodeRecord* nodes, std::int32_t n) {
  std::vector<std::int32_t> parent(n);
  for (std::int32_t k = 0; k < n; ++k) parent[k] = k;
  for (std::int32_t k = 0; k < n; ++k) {
    // North and west suffice, since a link to the south or east is met from the other node.
    for (std::int32_t code : {nodes[k].north, nodes[k].west}) {
      if (code >= 0) parent[Root(parent, k)] = Root(parent, code);
    }
  }
  // Roots are final only once every union is done, so terminals are marked in a separate pass.
  std::vector<bool> anchoredRoot(n, false);
  for (std::int32_t k = 0; k < n; ++k) {
    for (std::int32_t code : {nodes[k].north, nodes[k].south, nodes[k].west, nodes[k].east}) {
      if (code == CELL_RED_TERMINAL || code == CELL_BLUE_TERMINAL) anchoredRoot[Root(parent, k)] = true;
    }
  }
  std::vector<bool> anchored(n);
  for (std::int32_t k = 0; k < n; ++k) anchored[k] = anchoredRoot[Root(parent, k)];
  return anchored;
}

}  // namespace

PeerSystem BuildPeerSystem(const NodeRecord* nodes, std::int32_t n) {
  const std::vector<bool> anchored = AnchoredNodes(nodes, n);
  std::vector<std::int32_t> keptIndex(n, -1);
  PeerSystem s;
  for (std::int32_t k = 0; k < n; ++k) {
    if (!anchored[k]) continue;
    // All kept nodes are numbered before any row is built, because a row also refers to neighbours
    // later in node order.
    keptIndex[k] = s.size++;
    s.nodeOf.push_back(k);
  }
  s.diagonal.reserve(s.size);
  s.rightHandSide.reserve(s.size);
  s.start.reserve(s.size + 1);
  for (std::int32_t r = 0; r < s.size; ++r) {
    const NodeRecord& node = nodes[s.nodeOf[r]];
    s.start.push_back(static_cast<std::int32_t>(s.columns.size()));
    double count = 0.0;
    double rhs = 0.0;
    // A kept node's node neighbours lie in its own piece, so they are kept.
    for (std::int32_t code : {node.north, node.west, node.east, node.south}) {
      if (code >= 0) {
        s.columns.push_back(keptIndex[code]);
        s.bandwidth = std::max(s.bandwidth, std::abs(keptIndex[code] - r));
        count += 1.0;
      } else if (code == CELL_RED_TERMINAL) {
        // A terminal's potential is known, so it moves to the right-hand side but still counts in
        // the diagonal: two node neighbours and one red give diagonal 3 and right-hand side 2.0.
        rhs += POTENTIAL_RED;
        count += 1.0;
      } else if (code == CELL_BLUE_TERMINAL) {
        rhs += POTENTIAL_BLUE;
        count += 1.0;
      }
    }
    s.diagonal.push_back(count);
    s.rightHandSide.push_back(rhs);
  }
  // The closing entry gives the last row its end.
  s.start.push_back(static_cast<std::int32_t>(s.columns.size()));
  return s;
}

void StorePeerPotentials(const PeerSystem& s, const double* x, NodeRecord* nodes, std::int32_t n) {
  for (std::int32_t k = 0; k < n; ++k) nodes[k].potential = POTENTIAL_SEPARATE;
  for (std::int32_t r = 0; r < s.size; ++r) nodes[s.nodeOf[r]].potential = static_cast<float>(x[r]);
}
