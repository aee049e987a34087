// The engine for large pictures: nested dissection on the pixel grid, a
// multifrontal Cholesky factorisation and its triangular solves. Each step
// opens with its numbered design: the ordering and the guarantee the rest
// stands on in nested_dissection.cpp; the fronts, their memory and why the
// bits depend on neither the threads nor the vector width in
// multifrontal.cpp; the kernels in front_kernels.h; the solves on threads
// in sparse_solves.cpp.
#pragma once
#include <cstdint>

#include "analysis/conductor_grid.h"
#include "analysis/sparse/multifrontal.h"
#include "analysis/sparse/nested_dissection.h"
#include "analysis/node_table.h"
#include "analysis/solver_control.h"

// Writes `potential` of every node: the solution where a terminal fixes it,
// -1.0 for the nodes of a piece that touches no terminal (and for all of
// them, should a pivot not be positive). Reports phases 1 and 2 and the
// progress as the exact engine does; reads the grid only while it orders
// the unknowns. Allocates through g_solverHeap and leaves nothing allocated;
// the node table stays the caller's. `threads` 0: one per processor.
// `unrounded`, if not null, receives nodeCount potentials before their
// rounding to single precision, for comparisons finer than a float.
EngineOutcome SolveSparse(const ConductorGrid* grid, NodeRecord* nodes, std::int32_t nodeCount, int threads,
                          const SolverControl& control, double* unrounded = nullptr);

// The right-hand side of a node's equation: the potentials of its terminal
// neighbours, summed.
double NodeRightHandSide(const NodeRecord& node);
// Every unknown's right-hand side into x, by position. The nodes are read
// in their order and the writes scatter, which is quicker than reading the
// node table in the elimination order.
void FillRightHandSide(const EliminationTree& tree, const NodeRecord* nodes, std::int32_t nodeCount, double* x);
