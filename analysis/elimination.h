// Gaussian elimination with partial pivoting and back substitution.
#pragma once
#include <cstdint>

#include "analysis/node_table.h"
#include "analysis/system_assembly.h"

// target[i] -= factor * source[i] for i = start..end, in ascending order.
void SubtractScaledRow(double factor, const double* source, double* target, std::int32_t start,
                       std::int32_t end);
void ForwardEliminate(MatrixRow* rows, std::int32_t n);
// Writes `potential` of every node exactly once; -1.0 where undetermined.
void BackSubstitute(MatrixRow* rows, std::int32_t n, NodeRecord* nodes);
