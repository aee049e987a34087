// The engine for large pictures: nested dissection on the pixel grid and a
// multifrontal Cholesky factorisation (sparse_ordering.h, multifrontal.h).
// The numbered block at the top of multifrontal.cpp gives its design: the
// ordering, the fronts, and why its bits depend on neither the threads nor
// the vector width.
#pragma once
#include <cstdint>

#include "analysis/conductor_grid.h"
#include "analysis/sparse/multifrontal.h"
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
