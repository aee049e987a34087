// One dense equation per node: Kirchhoff's current law at the square.
#pragma once
#include <cstdint>

#include "analysis/node_table.h"
#include "platform/win.h"

struct MatrixRow {
  double* values;             // nodeCount coefficients, then the right-hand side
  std::int32_t firstNonZero;  // nodeCount: only the right-hand side; nodeCount + 1: all zero
};

// Returns the row table, or takes the out-of-memory exit (releases rows,
// row table and node table, posts WM_SOLVER_NOMEM to `window`, _heapmin)
// and returns null.
MatrixRow* AssembleSystem(NodeRecord* nodes, std::int32_t nodeCount, HWND window);
