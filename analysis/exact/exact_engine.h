// The engine for small pictures: one equation per node, Gaussian
// elimination with partial pivoting and back substitution, bit for bit the
// plain elimination (elimination.cpp holds the rules that let it skip work
// without changing a bit). Its cost grows as n w^2, w the picture's width.
#pragma once
#include <cstdint>

#include "analysis/node_table.h"
#include "analysis/solver_control.h"

// Writes `potential` of every node (-1.0 where the system leaves it
// undetermined), reporting phases 1 and 2. Allocates through g_solverHeap and
// leaves nothing allocated; the node table stays the caller's. `unrounded`,
// if not null, receives nodeCount potentials before their rounding to single
// precision.
EngineOutcome SolveExact(NodeRecord* nodes, std::int32_t nodeCount, const SolverControl& control,
                         double* unrounded = nullptr);
