/*
 * Turns the node table into the linear system the elimination works on, each row in a block cut to
 * the columns it may come to need. AssembleSystem first measures how far couplings reach over the
 * whole table, since the row windows depend on it, then checks the total size before allocating.
 * Only non-zero entries are written, so the rows rely on allocateRow handing out zeroed blocks.
 */
#include "analysis/exact/system_assembly.h"

#include <cstring>
#include <initializer_list>

#include "analysis/memory_headroom.h"
#include "analysis/potential_scale.h"
#include "analysis/solver_heap.h"

void ReleaseRow(const MatrixRow& row) { g_solverHeap.releaseRow(row.values, StoredLength(row)); }

void ReleaseRows(MatrixRow* rows, std::int32_t builtRows) {
  for (std::int32_t i = builtRows - 1; i >= 0; --i) ReleaseRow(rows[i]);
  if (rows != nullptr) g_solverHeap.release(rows);
}

bool WidenRow(MatrixRow& row, std::int32_t first, std::int32_t last) {
  // An empty window still anchors the union: 3..2 widened by 5..9 becomes 3..9.
  if (first > row.windowStart) first = row.windowStart;
  if (last < row.windowEnd) last = row.windowEnd;
  if (first == row.windowStart && last == row.windowEnd) return true;
  MatrixRow wider = row;
  wider.windowStart = first;
  wider.windowEnd = last;
  wider.values = g_solverHeap.allocateRow(StoredLength(wider));
  if (wider.values == nullptr) return false;
  if (row.windowEnd >= row.windowStart) {
    std::memcpy(Column(wider, row.windowStart), row.values,
                sizeof(double) * static_cast<std::size_t>(row.windowEnd - row.windowStart + 1));
  }
  // The right-hand side sits behind the last column, so its place moves with windowEnd and it is
  // copied apart from the columns.
  RightHandSide(wider) = RightHandSide(row);
  // Must come before the assignment, as the release takes its length from the old window.
  ReleaseRow(row);
  row = wider;
  return true;
}

namespace {

// The couplings' reach below and above the diagonal.
struct Bandwidths {
  std::int32_t below;
  std::int32_t above;
};

Bandwidths MeasureBandwidths(const NodeRecord* nodes, std::int32_t n) {
  Bandwidths band{0, 0};
  for (std::int32_t i = 0; i < n; ++i) {
    for (const std::int32_t code : {nodes[i].north, nodes[i].south, nodes[i].west, nodes[i].east}) {
      if (code < 0) continue;
      if (i - code > band.below) band.below = i - code;
      if (code - i > band.above) band.above = code - i;
    }
  }
  return band;
}

// The window of row i (elimination.cpp, rule 3).
void RowWindow(const NodeRecord& node, std::int32_t i, std::int32_t n, Bandwidths band,
               std::int32_t* first, std::int32_t* last) {
  std::int32_t low = i;
  bool coupled = false;
  for (const std::int32_t code : {node.north, node.south, node.west, node.east}) {
    if (code >= 0 && code < low) low = code;
    if (code >= 0 || code == CELL_RED_TERMINAL || code == CELL_BLUE_TERMINAL) coupled = true;
  }
  if (!coupled) {  // an all-zero row: nothing to store but the right-hand side
    *first = i;
    *last = i - 1;
    return;
  }
  // A pivot row can come from up to `below` rows further down and reach `above` columns past its
  // own diagonal, so fill stays within the sum. With both 5 and n 100, row 12 coupled to node 7
  // gets the window 7..22. Adding in 64 bits keeps the sum from overflowing before it is cut to n
  // - 1.
  const std::int64_t high = static_cast<std::int64_t>(i) + band.below + band.above;
  *first = low;
  *last = high < n - 1 ? static_cast<std::int32_t>(high) : n - 1;
}

// The bytes of the row table and the rows.
std::uint64_t SystemBytes(const NodeRecord* nodes, std::int32_t nodeCount, Bandwidths band) {
  std::uint64_t bytes = static_cast<std::uint64_t>(nodeCount) * sizeof(MatrixRow);
  for (std::int32_t i = 0; i < nodeCount; ++i) {
    std::int32_t first = 0, last = 0;
    RowWindow(nodes[i], i, nodeCount, band, &first, &last);
    bytes += static_cast<std::uint64_t>(last - first + 2) * sizeof(double);
  }
  return bytes;
}

}  // namespace

MatrixRow* AssembleSystem(const NodeRecord* nodes, std::int32_t nodeCount, const SolverControl& control) {
  const std::int32_t n = nodeCount;
  const Bandwidths band = MeasureBandwidths(nodes, n);
  if (!FitsInMemory(SystemBytes(nodes, n, band))) return nullptr;
  auto* rows = static_cast<MatrixRow*>(
      g_solverHeap.allocate(static_cast<std::size_t>(nodeCount) * sizeof(MatrixRow)));
  if (rows == nullptr) return nullptr;
  for (std::int32_t i = 0; i < n; ++i) {
    if (Abandoned(control)) {
      // Row i has no block yet, so only the i rows before it are released.
      ReleaseRows(rows, i);
      return nullptr;
    }
    MatrixRow row{nullptr, 0, 0, n + 1, -1, 0, 0};
    RowWindow(nodes[i], i, n, band, &row.windowStart, &row.windowEnd);
    row.values = g_solverHeap.allocateRow(StoredLength(row));
    if (row.values == nullptr) {
      ReleaseRows(rows, i);
      return nullptr;
    }
    double& rhs = RightHandSide(row);
    std::int32_t count = 0;
    // Node 5 with red to the north, insulator to the south and nodes 4 and 6 beside it gets 3 on
    // the diagonal, -1 in columns 4 and 6, and 2.0 on the right-hand side.
    for (const std::int32_t code : {nodes[i].north, nodes[i].south, nodes[i].west, nodes[i].east}) {
      if (code >= 0) {
        *Column(row, code) = -1.0;
        ++count;
        if (code < row.firstNonZero) row.firstNonZero = code;
        if (code > row.lastNonZero) row.lastNonZero = code;
      } else if (code == CELL_RED_TERMINAL) {
        rhs += POTENTIAL_RED;
        ++count;
      } else if (code == CELL_BLUE_TERMINAL) {
        rhs += POTENTIAL_BLUE;
        ++count;
      }
    }
    // Without couplings column i is not stored and its address would be the right-hand side's;
    // firstNonZero then stays n + 1, the mark of an all-zero row.
    if (count > 0) {
      *Column(row, i) = static_cast<double>(count);
      if (i < row.firstNonZero) row.firstNonZero = i;
      if (i > row.lastNonZero) row.lastNonZero = i;
    }
    rows[i] = row;
  }
  return rows;
}
