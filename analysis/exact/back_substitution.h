// The back substitution after ForwardEliminate, on the same rows.
#pragma once
#include <cstdint>

#include "analysis/node_table.h"
#include "analysis/solver_control.h"
#include "analysis/exact/system_assembly.h"

// Writes `potential` of every node exactly once; -1.0 where undetermined.
// Returns early, leaving potentials unwritten, once the control abandons it.
// `unrounded`, if not null, receives n potentials before their rounding to
// single precision.
void BackSubstitute(MatrixRow* rows, std::int32_t n, NodeRecord* nodes, const SolverControl& control = {},
                    double* unrounded = nullptr);
