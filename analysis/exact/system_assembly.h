// One equation per node: Kirchhoff's current law at the square.
//
// A row stores only a window of its columns, the ones the elimination can
// ever make non-zero (elimination.cpp, rule 3, says which and why), then
// the right-hand side; every column outside the window holds +0.0. A
// window over every column is the plain dense row: values[c] is column c
// and values[nodeCount] the right-hand side.
#pragma once
#include <cstddef>
#include <cstdint>

#include "analysis/node_table.h"
#include "analysis/solver_control.h"

struct MatrixRow {
  double* values;             // columns windowStart..windowEnd, then the right-hand side
  std::int32_t windowStart;
  std::int32_t windowEnd;     // windowStart - 1 when no column is stored
  std::int32_t firstNonZero;  // nodeCount: only the right-hand side; nodeCount + 1: all zero
  // Upper bound on the last coefficient column (below nodeCount) that holds
  // anything but +0.0; -1 when there is none. Never beyond windowEnd.
  std::int32_t lastNonZero;
  // Solver bookkeeping, set by ForwardEliminate and BackSubstitute
  // themselves (elimination.cpp, rules 3 and 7): the smallest firstNonZero
  // at this position or below it in the table, and the largest lastNonZero
  // at this position or above it.
  std::int32_t firstNonZeroBelow;
  std::int32_t lastNonZeroAbove;
};

// Column c of the row; c must lie in its window.
inline double* Column(const MatrixRow& row, std::int32_t c) { return row.values + (c - row.windowStart); }
inline double& RightHandSide(const MatrixRow& row) { return row.values[row.windowEnd - row.windowStart + 1]; }
// Column c of the row wherever c lies.
inline double Coefficient(const MatrixRow& row, std::int32_t c) {
  return c >= row.windowStart && c <= row.windowEnd ? *Column(row, c) : 0.0;
}
// The doubles the row's block holds.
inline std::size_t StoredLength(const MatrixRow& row) {
  return static_cast<std::size_t>(row.windowEnd - row.windowStart) + 2;
}

// Returns the row table; null, with nothing left allocated, when the system
// does not fit (a system larger than the memory the process can still
// commit is refused before any row is allocated) or once the control
// abandons it.
MatrixRow* AssembleSystem(const NodeRecord* nodes, std::int32_t nodeCount, const SolverControl& control = {});

// Moves the row into a block whose window also covers first..last (it
// never shrinks); false, with the row as it was, when out of memory.
bool WidenRow(MatrixRow& row, std::int32_t first, std::int32_t last);

void ReleaseRow(const MatrixRow& row);

// Releases rows builtRows - 1 down to 0, then the row table (if not null).
void ReleaseRows(MatrixRow* rows, std::int32_t builtRows);
