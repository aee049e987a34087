/*
 * Builds the dense linear system for a node table, or gives everything back when memory runs out
 * or the analysis is abandoned. AssembleSystem allocates the row table, then fills the rows in
 * ascending order, so the loop index is also the count of finished rows that an early exit must
 * release. On success the caller holds both the rows and the node table; after a null return the
 * node table is gone too.
 */
#include "analysis/system_assembly.h"

#include "analysis/shared_state.h"
#include "analysis/solver_heap.h"

void ReleaseSolverData(MatrixRow* rows, std::int32_t builtRows, NodeRecord* nodes,
                       std::int32_t nodeCount) {
  const std::size_t rowLength = static_cast<std::size_t>(nodeCount) + 1;
  // With builtRows 0 the loop never reads `rows`, so a null row table is allowed then.
  for (std::int32_t i = builtRows - 1; i >= 0; --i) g_solverHeap.releaseRow(rows[i].values, rowLength);
  if (rows != nullptr) g_solverHeap.release(rows);
  if (nodes != nullptr) g_solverHeap.release(nodes);
}

void TakeOutOfMemoryExit(MatrixRow* rows, std::int32_t builtRows, NodeRecord* nodes,
                         std::int32_t nodeCount, HWND window) {
  ReleaseSolverData(rows, builtRows, nodes, nodeCount);
  if (!g_solverAbandoned.load(std::memory_order_relaxed)) {
    g_pendingOutOfMemory.store(nodeCount, std::memory_order_relaxed);
    PostMessageA(window, WM_SOLVER_NOMEM, static_cast<WPARAM>(nodeCount), 0);
  }
  _heapmin();
}

MatrixRow* AssembleSystem(NodeRecord* nodes, std::int32_t nodeCount, HWND window) {
  auto* rows = static_cast<MatrixRow*>(
      g_solverHeap.allocate(static_cast<std::size_t>(nodeCount) * sizeof(MatrixRow)));
  if (rows == nullptr) {
    TakeOutOfMemoryExit(nullptr, 0, nodes, nodeCount, window);
    return nullptr;
  }
  const std::int32_t n = nodeCount;
  for (std::int32_t i = 0; i < n; ++i) {
    if (g_solverAbandoned.load(std::memory_order_relaxed)) {
      ReleaseSolverData(rows, i, nodes, nodeCount);
      return nullptr;
    }
    // Zeroed by the allocator: the solver never touches most of a row, so
    // most of it need never be written.
    double* values = g_solverHeap.allocateRow(static_cast<std::size_t>(n) + 1);
    if (values == nullptr) {
      TakeOutOfMemoryExit(rows, i, nodes, nodeCount, window);
      return nullptr;
    }
    // Written, not only read, so that the right-hand side's page is
    // mapped once rather than first as a shared zero page and then again
    // on the first update.
    values[n] = 0.0;
    // Start values beyond both ends: a node without any neighbour keeps them, and they mark the
    // row as all zero.
    std::int32_t first = n + 1;
    std::int32_t last = -1;
    std::int32_t count = 0;
    const std::int32_t codes[4] = {nodes[i].north, nodes[i].south, nodes[i].west, nodes[i].east};
    for (const std::int32_t code : codes) {
      if (code >= 0) {
        // Example: node 5 with north 2, south 9, a red terminal west and nothing east gets -1 in
        // columns 2 and 9, 3 on the diagonal and 2 on the right; first is 2 and last is 9.
        values[code] = -1.0;
        ++count;
        if (code < first) first = code;
        if (code > last) last = code;
      } else if (code == CELL_RED_TERMINAL) {
        values[n] += 2.0;
        ++count;
      } else if (code == CELL_BLUE_TERMINAL) {
        values[n] += 1.0;
        ++count;
      }
    }
    if (count > 0) {
      values[i] = static_cast<double>(count);
      if (i < first) first = i;
      if (i > last) last = i;
    }
    rows[i] = {values, first, last, 0, 0};
  }
  return rows;
}
