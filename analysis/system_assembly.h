// One dense equation per node: Kirchhoff's current law at the square.
#pragma once
#include <cstdint>

#include "analysis/node_table.h"
#include "platform/win.h"

struct MatrixRow {
  double* values;             // nodeCount coefficients, then the right-hand side
  std::int32_t firstNonZero;  // nodeCount: only the right-hand side; nodeCount + 1: all zero
  // Upper bound on the last coefficient column (below nodeCount) that holds
  // anything but +0.0; -1 when there is none. Lets the solver skip the zero
  // tail of a row without reading it.
  std::int32_t lastNonZero;
  // Solver bookkeeping, set by ForwardEliminate and BackSubstitute
  // themselves: the smallest firstNonZero at this position or below it in
  // the table, and the largest lastNonZero at this position or above it.
  std::int32_t firstNonZeroBelow;
  std::int32_t lastNonZeroAbove;
};

// Returns the row table, or takes the out-of-memory exit (releases rows,
// row table and node table, posts WM_SOLVER_NOMEM to `window`, _heapmin)
// and returns null. Also null, with everything released and nothing
// posted, once g_solverAbandoned is set.
MatrixRow* AssembleSystem(NodeRecord* nodes, std::int32_t nodeCount, HWND window);

// Releases the values of rows builtRows - 1 down to 0, the row table and
// the node table (null ones are skipped).
void ReleaseSolverData(MatrixRow* rows, std::int32_t builtRows, NodeRecord* nodes,
                       std::int32_t nodeCount);

// The out-of-memory exit for whatever exists: the values of rows
// builtRows - 1 down to 0, the row table, the node table (null ones are
// skipped); then WM_SOLVER_NOMEM with the full node count and _heapmin.
void TakeOutOfMemoryExit(MatrixRow* rows, std::int32_t builtRows, NodeRecord* nodes,
                         std::int32_t nodeCount, HWND window);
