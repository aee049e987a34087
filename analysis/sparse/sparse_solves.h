// The two triangular solves with the sparse engine's factor.
#pragma once

#include "analysis/sparse/multifrontal.h"
#include "analysis/sparse/nested_dissection.h"
#include "analysis/solver_control.h"

// Forward and back substitution with the factor, on up to `threads`
// threads with the same bits: x holds the right-hand side by position on
// entry and the solution on return. False, with x as it was, when memory
// ran out.
bool SolveWithFactor(const EliminationTree& tree, const FrontStructure& structure,
                     const double* factor, double* x, int threads, const SolverControl& control);
