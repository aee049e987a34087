#include "analysis/sparse/leaf_front.h"

#include <cmath>
#include <cstring>

#include "analysis/sparse/front_kernels.h"
#include "analysis/sparse/leaf_patterns.h"

namespace {

// Where each of the front's columns keeps its row 0: a column stores ld
// rows less the blocks it leaves out above (front_kernels.h), and the next
// one follows it. FrontColumn's offsets by one addition a column, not its
// products per column: the factorisation 2 to 5 % quicker.
void FindColumns(double* front, std::int64_t ld, std::int32_t order, double** columns) {
  std::int64_t at = 0;
  for (std::int32_t k = 0; k < order; ++k) {
    const std::int64_t firstRow = FirstStoredRow(k);
    columns[k] = front + at - firstRow;
    at += ld - firstRow;
  }
}

}  // namespace

bool FactorLeaf(double* front, std::int64_t ld, const std::uint64_t* masks, const std::uint64_t* couplings,
                const std::uint8_t* degrees, std::int32_t own, std::int32_t order, double* held, double* update) {
  double* columns[PATTERN_ORDER];
  FindColumns(front, ld, order, columns);
  // The leaf's system: what the masks reach of its own columns, cleared,
  // then its couplings and diagonal; the update matrix's columns follow
  // each other to the front's end, cleared in one piece.
  for (std::int32_t j = 0; j < own; ++j) {
    double* column = columns[j];
    for (std::uint64_t rows = masks[j]; rows != 0; rows &= rows - 1) column[__builtin_ctzll(rows)] = 0.0;
    for (std::uint64_t rows = couplings[j]; rows != 0; rows &= rows - 1) column[__builtin_ctzll(rows)] = -1.0;
    column[j] = static_cast<double>(degrees[j]);
  }
  std::memset(front + ColumnsBefore(ld, own), 0,
              static_cast<std::size_t>(FrontSize(order) - ColumnsBefore(ld, own)) * sizeof(double));
  for (std::int32_t j = 0; j < own; ++j) {
    double* column = columns[j];
    const double pivot = column[j];
    if (!(pivot > 0.0)) return false;
    const double root = std::sqrt(pivot);
    column[j] = root;
    *held++ = root;
    // No later pivot changes column j: it is stored as it is scaled.
    const double inverse = 1.0 / root;
    for (std::uint64_t rows = masks[j]; rows != 0; rows &= rows - 1) {
      const int i = __builtin_ctzll(rows);
      column[i] = column[i] * inverse;
      *held++ = column[i];
    }
    // Column k of the pattern takes the rows from k down.
    for (std::uint64_t rows = masks[j]; rows != 0; rows &= rows - 1) {
      const int k = __builtin_ctzll(rows);
      double* later = columns[k];
      const double scale = column[k];
      for (std::uint64_t below = rows; below != 0; below &= below - 1) {
        const int i = __builtin_ctzll(below);
        later[i] = later[i] - column[i] * scale;
      }
    }
  }
  // The update may lie below the front and overlap it, never above: column
  // a lands at or below where it is read, so none is overwritten before it
  // is moved.
  const std::int32_t m = order - own;
  for (std::int32_t a = 0; a < m; ++a) {
    std::memmove(update + UpdateColumn(a, m), columns[own + a] + own + a,
                 static_cast<std::size_t>(m - a) * sizeof(double));
  }
  return true;
}

void CompressColumns(const double* front, std::int64_t ld, const std::uint64_t* masks, std::int32_t own,
                     double* held) {
  for (std::int32_t j = 0; j < own; ++j) {
    const double* column = FrontColumn(front, ld, j);
    *held++ = column[j];
    for (std::uint64_t rows = masks[j]; rows != 0; rows &= rows - 1) *held++ = column[__builtin_ctzll(rows)];
  }
}
