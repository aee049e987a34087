// The dense kernels of the sparse engine's fronts, one path per vector
// width (vector_width.h). Every entry takes its updates one pivot at a
// time, in increasing pivot order, each as c = c - a * b with the product
// rounded before the difference (no fused multiply-add): a lane does
// exactly what the scalar loop does, so every width gives the same bits.
#pragma once
#include <cstdint>

// Rows of the packed panel come in blocks of this many.
constexpr std::int32_t PACK_ROWS = 8;

// A front is stored by columns, one after another. Its rows run to `ld`:
// the front's order rounded up to PACK_ROWS, plus PACK_ROWS of spare rows
// that the kernels may write.
inline std::int64_t FrontLeading(std::int32_t order) {
  return (static_cast<std::int64_t>(order) + 2 * PACK_ROWS - 1) / PACK_ROWS * PACK_ROWS;
}

// Column j holds its rows from two row blocks above the block of its
// diagonal on, as high as a tile reaches (front_kernels.cpp): only the
// lower triangle and that band, about half of the square.
//
//        j ->
//     +--+
//     |  |--+            each column from FirstStoredRow(j) down to ld - 1
//     |  |  |--+
//     |  |  |  |--
//     |  |  |  |  ...

// The blocks of rows column j leaves out above it: PACK_ROWS * this many.
inline std::int64_t BlocksAbove(std::int32_t j) {
  const std::int64_t block = j / PACK_ROWS;
  return block >= 2 ? block - 2 : 0;
}

inline std::int64_t FirstStoredRow(std::int32_t j) { return BlocksAbove(j) * PACK_ROWS; }

// Doubles stored for the columns before j: the whole height ld for each,
// less what each leaves out above it. Block b's columns leave out b - 2
// row blocks each (from b = 3 on), so the full blocks before j's leave out
// 1 + 2 + ... + (BlocksAbove(j) - 1) of them a column, j's block its own
// share for the columns of it before j.
inline std::int64_t ColumnsBefore(std::int64_t ld, std::int32_t j) {
  const std::int64_t above = BlocksAbove(j);
  const std::int64_t inBlock = j % PACK_ROWS;
  return j * ld - PACK_ROWS * (PACK_ROWS * (above * (above - 1) / 2) + inBlock * above);
}

// Column j of a front: element i is its row i, FirstStoredRow(j) <= i < ld.
inline double* FrontColumn(double* front, std::int64_t ld, std::int32_t j) {
  return front + ColumnsBefore(ld, j) - FirstStoredRow(j);
}
inline const double* FrontColumn(const double* front, std::int64_t ld, std::int32_t j) {
  return front + ColumnsBefore(ld, j) - FirstStoredRow(j);
}

// Doubles of a front of `order`.
inline std::int64_t FrontSize(std::int32_t order) { return ColumnsBefore(FrontLeading(order), order); }

// Columns p0 .. p1 - 1 of a front, one by one: the pivot's square root,
// the column below it times that root's reciprocal (one division a column:
// a division per entry took a third of this step's time), and the later
// columns up to p1 - 1 updated by it. False at a pivot that is not positive.
bool FactorColumns(double* front, std::int64_t ld, std::int32_t order, std::int32_t p0, std::int32_t p1);

// An update matrix of order m is stored packed by columns, each from its
// diagonal down: column a holds rows a .. m - 1 from UpdateColumn(a, m) on.
// Half of a square: the stacks and hand-offs hold only what is read.
inline std::int64_t UpdateColumn(std::int64_t a, std::int64_t m) { return a * m - a * (a - 1) / 2; }
inline std::int64_t UpdateSize(std::int64_t m) { return m * (m + 1) / 2; }

// Adds a child's update matrix (packed, as above) into its parent's front:
// the child's row a is the front's row rel[a].
void AddUpdate(double* front, std::int64_t ld, const double* update, std::int32_t m, const std::int32_t* rel);

// Copies rows p1 .. order - 1 of the factored panel of columns p0 .. p1 - 1
// into `pack`, (order - p1 + PACK_ROWS) * (p1 - p0) doubles.
void PackPanel(const double* front, std::int64_t ld, std::int32_t order, std::int32_t p0,
               std::int32_t p1, double* pack);
// The update after that panel: for every column j from p1 to columnEnd - 1
// and every row i from j to order - 1,
// front[j][i] -= front[k][i] * front[k][j] for k = p0 .. p1 - 1 in this
// order. Of the tiles of columns, only every parts-th from number `part`:
// threads that take different parts of one update touch different columns.
void UpdateTrailing(double* front, std::int64_t ld, std::int32_t order, std::int32_t p0,
                    std::int32_t p1, std::int32_t columnEnd, const double* pack, int part, int parts);
