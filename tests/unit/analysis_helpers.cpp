/*
 * Solver memory is either released here or handed over for FreeRows to release. The solve copies
 * its node table into vectors before releasing it, so its caller owns nothing raw. Row tables
 * start at full width in MakeRows, and MakeNarrowRows swaps each row for a trimmed one.
 */
#include "tests/unit/analysis_helpers.h"

#include <cstdlib>
#include <cstring>

#include "analysis/conductor_grid.h"
#include "analysis/evaluation.h"
#include "analysis/exact/exact_engine.h"
#include "analysis/solver_heap.h"
#include "analysis/thread/analysis_run.h"
#include "analysis/thread/shared_state.h"
#include "host/host_window.h"

// Bits tell 0.0 from -0.0 and let identical NaNs match, which == does not.
std::uint32_t FloatBits(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

std::uint64_t DoubleBits(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

SolvedPicture SolveLeftImage() {
  SolvedPicture result;
  ConductorGrid* grid = BuildConductorGrid();
  if (grid == nullptr) return result;
  const std::int32_t n = grid->nodeCount;
  NodeRecord* nodes = BuildNodeTable(grid);
  SolveExact(nodes, n, SolverControl{});
  result.nodeCount = n;
  // Copied before the evaluation, which works in the same table.
  result.solved.assign(nodes, nodes + n);
  result.conductance = EvaluatePotentials(nodes, n);
  result.nodes.assign(nodes, nodes + n);
  ReleaseSolverBlock(nodes);
  std::free(grid);
  return result;
}

SolverArrival AcceptNextMessage(HWND window, int timeoutMs) {
  SolverArrival arrival;
  arrival.arrived = WaitPostedMessage(window, &arrival.message, timeoutMs);
  if (!arrival.arrived) return arrival;
  const MSG& m = arrival.message;
  // Any other message leaves accepted false although arrived is true.
  if (m.message == WM_SOLVER_DONE) arrival.accepted = AcceptSolverResult(m.wParam, m.lParam);
  if (m.message == WM_SOLVER_NOMEM) arrival.accepted = AcceptOutOfMemory(m.wParam);
  return arrival;
}

SolverArrival LaunchAndAccept(HWND window, int timeoutMs) {
  LaunchSolverThread(window);
  return AcceptNextMessage(window, timeoutMs);
}

MatrixRow* MakeRows(const std::vector<std::vector<double>>& dense) {
  const auto n = static_cast<std::int32_t>(dense.size());
  auto* rows = static_cast<MatrixRow*>(std::malloc(sizeof(MatrixRow) * (n > 0 ? n : 1)));
  for (std::int32_t p = 0; p < n; ++p) {
    double* values = g_solverHeap.allocateRow(static_cast<std::size_t>(n) + 1);  // every column
    // Column n is the right-hand side, so n + 1 marks a row with no non-zero value at all.
    std::int32_t first = n + 1;
    std::int32_t last = -1;
    for (std::int32_t k = 0; k <= n; ++k) {
      values[k] = dense[p][k];
      // last goes by bits and skips the right-hand side, first goes by value and includes it: {0,
      // -0.0, 5} with n = 2 gives last 1 and first 2.
      if (k < n && DoubleBits(values[k]) != 0) last = k;
      if (first == n + 1 && !(values[k] == 0.0)) first = k;
    }
    rows[p] = {values, 0, n - 1, first, last, 0, 0};
  }
  return rows;
}

MatrixRow* MakeNarrowRows(const std::vector<std::vector<double>>& dense) {
  const auto n = static_cast<std::int32_t>(dense.size());
  MatrixRow* rows = MakeRows(dense);
  for (std::int32_t p = 0; p < n; ++p) {
    MatrixRow narrow = rows[p];
    narrow.windowStart = p;  // an all-zero row stores no column
    narrow.windowEnd = p - 1;
    for (std::int32_t k = 0; k < n; ++k) {
      if (DoubleBits(dense[p][k]) == 0) continue;
      // The window is still empty, so it starts here: row 1 with non-zeros in columns 2 and 4 goes
      // from 1..0 to 2..2, then 2..4, storing the zero between.
      if (narrow.windowEnd < narrow.windowStart) narrow.windowStart = k;
      narrow.windowEnd = k;
    }
    narrow.values = g_solverHeap.allocateRow(StoredLength(narrow));
    for (std::int32_t k = narrow.windowStart; k <= narrow.windowEnd; ++k) *Column(narrow, k) = dense[p][k];
    RightHandSide(narrow) = dense[p][n];
    // The wide values must go back before the entry that points to them is overwritten.
    ReleaseRow(rows[p]);
    rows[p] = narrow;
  }
  return rows;
}

void FreeRows(MatrixRow* rows, std::int32_t n) {
  // Rows come from the solver's row allocator, whether assembled or made here.
  for (std::int32_t p = 0; p < n; ++p) ReleaseRow(rows[p]);
  ReleaseSolverBlock(rows);
}
