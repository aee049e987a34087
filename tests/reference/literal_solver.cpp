/*
 * Solves a linear system by Gaussian elimination with row swaps, then back substitution. Both
 * steps change the rows in place. The elimination keeps firstNonZero current in the rows it
 * changes, and the substitution finds its pivots by it, so it must run second on the same rows.
 */
#include "tests/reference/literal_solver.h"

#include <cmath>
#include <cstdlib>
#include <utility>

// Every row over all its columns, so that values[c] is column c and
// values[n] the right-hand side, as the algorithm is written down.
static void MakeDense(MatrixRow* rows, std::int32_t n) {
  for (std::int32_t p = 0; p < n; ++p) {
    if (!WidenRow(rows[p], 0, n - 1)) std::abort();
  }
}

void LiteralForwardEliminate(MatrixRow* rows, std::int32_t n) {
  MakeDense(rows, n);
  for (std::int32_t j = 0; j < n; ++j) {
    double b = std::fabs(rows[j].values[j]);
    for (std::int32_t k = j + 1; k < n; ++k) {
      // Strictly greater, so among equal sizes the upper row stays. Rows swap at each larger value
      // found, which settles the order of the rows left below.
      if (std::fabs(rows[k].values[j]) > b) {
        std::swap(rows[j], rows[k]);
        b = std::fabs(rows[j].values[j]);
      }
    }
    for (std::int32_t k = j + 1; k < n; ++k) {
      // Such a row is already zero in column j. This also skips the division when the whole column
      // is zero and there is no pivot.
      if (rows[k].firstNonZero > j) continue;
      double* target = rows[k].values;
      const double* source = rows[j].values;
      const double factor = target[j] / source[j];
      for (std::int32_t i = rows[k].firstNonZero + 1; i <= n; ++i) {
        const double product = factor * source[i];
        target[i] = target[i] - product;
      }
      target[j] = 0.0;
      std::int32_t f = rows[k].firstNonZero + 1;
      while (f <= n && target[f] == 0.0) ++f;
      // n means that only the right-hand side is left, n + 1 that the row is all zero.
      rows[k].firstNonZero = f;
    }
  }
}

void LiteralBackSubstitute(MatrixRow* rows, std::int32_t n, NodeRecord* nodes) {
  MakeDense(rows, n);
  std::int32_t r = n - 1;
  std::int32_t c = n - 1;
  while (r >= 0 && c >= 0) {
    const std::int32_t f = rows[r].firstNonZero;
    if (f == c) {
      const double x = rows[r].values[n] / rows[r].values[c];
      nodes[c].potential = static_cast<float>(x);
      for (std::int32_t k = r - 1; k >= 0; --k) {
        const double product = x * rows[k].values[c];
        rows[k].values[n] = rows[k].values[n] - product;
        rows[k].values[c] = 0.0;
      }
      --r;
      --c;
    } else if (f > c) {
      // Row r has nothing in columns 0 to c and determines no potential; column c waits for the
      // row above.
      --r;
    } else {
      // No pivot for column c: its potential is set to -1 and moved to the right-hand side, in row
      // r too, as that row is still to be solved. An entry of 2 adds 2 there.
      nodes[c].potential = -1.0f;
      for (std::int32_t k = r; k >= 0; --k) {
        const double product = rows[k].values[c] * -1.0;
        rows[k].values[n] = rows[k].values[n] - product;
        rows[k].values[c] = 0.0;
      }
      --c;
    }
  }
  for (; c >= 0; --c) nodes[c].potential = -1.0f;
}
