// Gaussian elimination with partial pivoting and back substitution.
#pragma once
#include <cstdint>

#include "analysis/node_table.h"
#include "analysis/system_assembly.h"

// target[i] -= factor * source[i] for i = start..end, in ascending order.
void SubtractScaledRow(double factor, const double* source, double* target, std::int32_t start,
                       std::int32_t end);
// The rows must come with firstNonZero exact and lastNonZero a safe bound,
// and hold no -0.0 (the assembly never writes one): the work skipped is
// then exactly work that would leave every bit as it was.
// Both return early, leaving the work unfinished, once g_solverAbandoned is
// set: the caller then discards everything.
// False when a row that needed more columns than its window could not be
// widened; the rows are then only fit to be released.
bool ForwardEliminate(MatrixRow* rows, std::int32_t n);
// Writes `potential` of every node exactly once; -1.0 where undetermined.
void BackSubstitute(MatrixRow* rows, std::int32_t n, NodeRecord* nodes);
