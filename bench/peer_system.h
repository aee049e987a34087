// The node equations in sparse form, for the peer solvers.
//
// A conducting piece that touches no terminal has a singular set of
// equations; our solver marks its nodes -1.0, a factorisation would fail on
// it. Such pieces are dropped here, and their nodes get -1.0 directly. Every
// piece that is kept touches a terminal, so the kept system is symmetric
// positive definite.
#pragma once
#include <cstdint>
#include <vector>

#include "analysis/node_table.h"

struct PeerSystem {
  std::int32_t size = 0;               // kept equations, in node order
  std::vector<std::int32_t> nodeOf;    // kept index -> node index
  std::vector<double> diagonal;        // conducting neighbour count
  std::vector<double> rightHandSide;   // 2.0 per red, 1.0 per blue neighbour
  // Off-diagonal coefficients are all -1.0: row r's columns are
  // columns[start[r] .. start[r + 1] - 1], kept indices, ascending.
  std::vector<std::int32_t> start;
  std::vector<std::int32_t> columns;
  std::int32_t bandwidth = 0;          // largest |row - column| of a coefficient
};

PeerSystem BuildPeerSystem(const NodeRecord* nodes, std::int32_t nodeCount);
// Writes the solution x (one value per kept equation) as potentials; nodes
// of dropped pieces get -1.0.
void StorePeerPotentials(const PeerSystem& system, const double* x, NodeRecord* nodes,
                         std::int32_t nodeCount);
