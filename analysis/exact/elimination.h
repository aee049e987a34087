// Gaussian elimination with partial pivoting (elimination.cpp holds the
// rules by which it skips work without changing a bit).
#pragma once
#include <cstdint>

#include "analysis/exact/system_assembly.h"
#include "analysis/solver_control.h"

// target[i] -= factor * source[i] for i = start..end, in ascending order.
void SubtractScaledRow(double factor, const double* source, double* target, std::int32_t start,
                       std::int32_t end);
// The rows must come as the assembly leaves them: firstNonZero exact,
// lastNonZero a bound, no -0.0. Returns early, leaving the work unfinished,
// once the control abandons it: the caller then discards everything.
// False when a row that needed more columns than its window could not be
// widened; the rows are then only fit to be released.
bool ForwardEliminate(MatrixRow* rows, std::int32_t n, const SolverControl& control = {});
