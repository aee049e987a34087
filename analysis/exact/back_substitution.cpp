// The back substitution, row by row: a column's value reaches a row only
// when the cursor arrives at that row, all its columns at once and in the
// literal (descending) order, instead of visiting every row above once per
// column. A row's coefficients lie in a band (elimination.cpp, rules 3 and
// 7), so only the values of the last few hundred columns can still be due;
// they are kept in a ring.
#include <cmath>
#include <cstdint>

#include "analysis/exact/back_substitution.h"
#include "analysis/potential_scale.h"

constexpr std::int32_t RECENT_COLUMNS = 1024;

// The values of the columns from c + 1 to top, each in slot column % size.
struct RecentColumns {
  double x[RECENT_COLUMNS];            // the solved value, unrounded
  bool undetermined[RECENT_COLUMNS];  // -1.0 substituted instead
};

// A column outside the row's window reads +0.0 and stays so.
static void SubstituteColumn(const MatrixRow& row, std::int32_t c, double x, bool undetermined) {
  const double coefficient = Coefficient(row, c);
  double& rhs = RightHandSide(row);
  if (undetermined) {
    rhs = rhs - coefficient * -1.0;
  } else {
    rhs = rhs - x * coefficient;
  }
  if (c >= row.windowStart && c <= row.windowEnd) *Column(row, c) = 0.0;
}

// Columns top down to c + 1 into `row`. A +0.0 coefficient is skipped
// (rule 4); a value that is not finite never waits here.
static void CatchUp(const MatrixRow& row, std::int32_t c, std::int32_t top, const RecentColumns& recent) {
  const std::int32_t from = row.lastNonZero < top ? row.lastNonZero : top;
  const std::int32_t to = row.firstNonZero > c + 1 ? row.firstNonZero : c + 1;
  for (std::int32_t k = from; k >= to; --k) {
    if (*Column(row, k) == 0.0) continue;
    const std::int32_t slot = k % RECENT_COLUMNS;
    SubstituteColumn(row, k, recent.x[slot], recent.undetermined[slot]);
  }
}

// Every row above position r takes the columns due so far.
static void CatchUpAbove(MatrixRow* rows, std::int32_t r, std::int32_t c, std::int32_t low,
                         std::int32_t top, const RecentColumns& recent) {
  for (std::int32_t k = r - 1; k >= low; --k) CatchUp(rows[k], c, top, recent);
}

void BackSubstitute(MatrixRow* rows, std::int32_t n, NodeRecord* nodes, const SolverControl& control,
                    double* unrounded) {
  std::int32_t above = -1;
  for (std::int32_t p = 0; p < n; ++p) {
    if (rows[p].lastNonZero > above) above = rows[p].lastNonZero;
    rows[p].lastNonZeroAbove = above;
  }
  RecentColumns recent;
  // Positions below `low` hold +0.0 in column c and every column after it
  // (rule 7).
  std::int32_t low = n;
  std::int32_t r = n - 1;
  std::int32_t c = n - 1;
  std::int32_t top = n - 1;      // the rows above r have taken every column above top
  std::int32_t current = n;      // the position whose row is up to date
  while (r >= 0 && c >= 0) {
    if (Abandoned(control)) return;
    ReportProgress(control, static_cast<float>(n - r) / static_cast<float>(n));
    while (low > 0 && rows[low - 1].lastNonZeroAbove >= c) --low;
    if (current != r) {
      CatchUp(rows[r], c, top, recent);
      current = r;
    }
    const std::int32_t f = rows[r].firstNonZero;
    if (f == c) {
      const double x = RightHandSide(rows[r]) / *Column(rows[r], c);
      nodes[c].potential = static_cast<float>(x);
      if (unrounded != nullptr) unrounded[c] = x;
      if (top - c >= RECENT_COLUMNS || !std::isfinite(x)) {
        CatchUpAbove(rows, r, c, low, top, recent);
        top = c;
      }
      if (std::isfinite(x)) {
        recent.x[c % RECENT_COLUMNS] = x;
        recent.undetermined[c % RECENT_COLUMNS] = false;
      } else {
        // x * 0 is not 0: every row above takes it now, zeros included.
        for (std::int32_t k = r - 1; k >= 0; --k) SubstituteColumn(rows[k], c, x, false);
        top = c - 1;
      }
      --r;
      --c;
    } else if (f > c) {
      --r;  // reads 0 = right-hand side: nothing left to determine
    } else {
      nodes[c].potential = POTENTIAL_SEPARATE;
      if (unrounded != nullptr) unrounded[c] = POTENTIAL_SEPARATE;
      SubstituteColumn(rows[r], c, 0.0, true);
      if (top - c >= RECENT_COLUMNS) {
        CatchUpAbove(rows, r, c, low, top, recent);
        top = c;
      }
      recent.undetermined[c % RECENT_COLUMNS] = true;
      --c;
    }
  }
  // The columns run out only through a solved column 0, which only
  // position 0 can hold: no row is left that still has something due.
  for (; c >= 0; --c) {
    nodes[c].potential = POTENTIAL_SEPARATE;
    if (unrounded != nullptr) unrounded[c] = POTENTIAL_SEPARATE;
  }
}
