// The panel is packed once per update, by blocks of PACK_ROWS rows: block b
// holds, pivot after pivot, the PACK_ROWS values of its rows, so that one
// block serves as the rows of a tile and, value by value, as its columns.
//
//             columns j0 .. j0 + T - 1 of the trailing matrix
//   rows      +---------+
//   block b   | T tiles |  <- registers: PACK_ROWS x T entries of the front
//             +---------+
//   for each pivot k: c[r][t] = c[r][t] - a[b][k][r] * a[col t][k]
//
// A tile loads and stores all of its PACK_ROWS x T entries, so entries
// above the diagonal inside a tile (a tile starts less than two row blocks
// above the diagonal of its columns: the rows a column stores,
// front_kernels.h) and the spare rows below the last are read and computed
// too. They must hold numbers before the first update: AssembleFront
// clears every stored row. What they come to never reaches an
// entry on or below the diagonal (each lane is an entry of its own), and
// neither the factor nor an update matrix takes them.
#include "analysis/sparse/front_kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cmath>

#include "analysis/double_pair.h"
#include "analysis/vector_width.h"

namespace {

// c[t] + row: the tile's first entry in its column t.
using Tile = void (*)(double* const* c, std::int64_t row, const double* a, const double* const* b,
                      std::int32_t depth, std::int32_t columns);

// The right edge of the trailing matrix takes narrower tiles, one column at
// a time, with the same operations per entry.

// ---- 2 doubles (SSE2, SIMD128): tiles of 8 x 2 --------------------------------------

void Tile2(double* const* c, std::int64_t row, const double* a, const double* const* b, std::int32_t depth,
           std::int32_t columns) {
  if (columns != 2) {
    for (std::int32_t t = 0; t < columns; ++t) {
      double* column = c[t] + row;
      DoublePair acc[4];
      for (int p = 0; p < 4; ++p) acc[p] = LoadPair(column + 2 * p);
      for (std::int32_t k = 0; k < depth; ++k) {
        const DoublePair scale = SplatPair(b[t][k * PACK_ROWS]);
        for (int p = 0; p < 4; ++p) {
          acc[p] = SubPair(acc[p], MulPair(LoadPair(a + k * PACK_ROWS + 2 * p), scale));
        }
      }
      for (int p = 0; p < 4; ++p) StorePair(column + 2 * p, acc[p]);
    }
    return;
  }
  DoublePair c0[4], c1[4];
  double* first = c[0] + row;
  double* second = c[1] + row;
  for (int p = 0; p < 4; ++p) {
    c0[p] = LoadPair(first + 2 * p);
    c1[p] = LoadPair(second + 2 * p);
  }
  for (std::int32_t k = 0; k < depth; ++k) {
    const double* ak = a + k * PACK_ROWS;
    const DoublePair s0 = SplatPair(b[0][k * PACK_ROWS]);
    const DoublePair s1 = SplatPair(b[1][k * PACK_ROWS]);
    for (int p = 0; p < 4; ++p) {
      const DoublePair v = LoadPair(ak + 2 * p);
      c0[p] = SubPair(c0[p], MulPair(v, s0));
      c1[p] = SubPair(c1[p], MulPair(v, s1));
    }
  }
  for (int p = 0; p < 4; ++p) {
    StorePair(first + 2 * p, c0[p]);
    StorePair(second + 2 * p, c1[p]);
  }
}

#if defined(__x86_64__) || defined(__i386__)

// ---- 4 doubles (AVX): tiles of 8 x 4 --------------------------------------

__attribute__((target("avx"))) void Tile4(double* const* c, std::int64_t row, const double* a,
                                          const double* const* b, std::int32_t depth,
                                          std::int32_t columns) {
  if (columns != 4) {
    for (std::int32_t t = 0; t < columns; ++t) {
      double* column = c[t] + row;
      __m256d lo = _mm256_loadu_pd(column), hi = _mm256_loadu_pd(column + 4);
      for (std::int32_t k = 0; k < depth; ++k) {
        const __m256d scale = _mm256_set1_pd(b[t][k * PACK_ROWS]);
        lo = _mm256_sub_pd(lo, _mm256_mul_pd(_mm256_loadu_pd(a + k * PACK_ROWS), scale));
        hi = _mm256_sub_pd(hi, _mm256_mul_pd(_mm256_loadu_pd(a + k * PACK_ROWS + 4), scale));
      }
      _mm256_storeu_pd(column, lo);
      _mm256_storeu_pd(column + 4, hi);
    }
    return;
  }
  __m256d lo[4], hi[4];
  for (int t = 0; t < 4; ++t) {
    lo[t] = _mm256_loadu_pd(c[t] + row);
    hi[t] = _mm256_loadu_pd(c[t] + row + 4);
  }
  const double* b0 = b[0];
  const double* b1 = b[1];
  const double* b2 = b[2];
  const double* b3 = b[3];
  for (std::int32_t k = 0; k < depth; ++k) {
    const std::int32_t at = k * PACK_ROWS;
    const __m256d vlo = _mm256_loadu_pd(a + at);
    const __m256d vhi = _mm256_loadu_pd(a + at + 4);
    const __m256d s0 = _mm256_set1_pd(b0[at]);
    const __m256d s1 = _mm256_set1_pd(b1[at]);
    const __m256d s2 = _mm256_set1_pd(b2[at]);
    const __m256d s3 = _mm256_set1_pd(b3[at]);
    lo[0] = _mm256_sub_pd(lo[0], _mm256_mul_pd(vlo, s0));
    hi[0] = _mm256_sub_pd(hi[0], _mm256_mul_pd(vhi, s0));
    lo[1] = _mm256_sub_pd(lo[1], _mm256_mul_pd(vlo, s1));
    hi[1] = _mm256_sub_pd(hi[1], _mm256_mul_pd(vhi, s1));
    lo[2] = _mm256_sub_pd(lo[2], _mm256_mul_pd(vlo, s2));
    hi[2] = _mm256_sub_pd(hi[2], _mm256_mul_pd(vhi, s2));
    lo[3] = _mm256_sub_pd(lo[3], _mm256_mul_pd(vlo, s3));
    hi[3] = _mm256_sub_pd(hi[3], _mm256_mul_pd(vhi, s3));
  }
  for (int t = 0; t < 4; ++t) {
    _mm256_storeu_pd(c[t] + row, lo[t]);
    _mm256_storeu_pd(c[t] + row + 4, hi[t]);
  }
}

// ---- 8 doubles (AVX-512F): tiles of 8 x 8 ---------------------------------

__attribute__((target("avx512f"))) void Tile8(double* const* c, std::int64_t row, const double* a,
                                              const double* const* b, std::int32_t depth,
                                              std::int32_t columns) {
  if (columns != 8) {
    for (std::int32_t t = 0; t < columns; ++t) {
      __m512d acc = _mm512_loadu_pd(c[t] + row);
      for (std::int32_t k = 0; k < depth; ++k) {
        acc = _mm512_sub_pd(acc, _mm512_mul_pd(_mm512_loadu_pd(a + k * PACK_ROWS),
                                               _mm512_set1_pd(b[t][k * PACK_ROWS])));
      }
      _mm512_storeu_pd(c[t] + row, acc);
    }
    return;
  }
  __m512d acc[8];
  for (int t = 0; t < 8; ++t) acc[t] = _mm512_loadu_pd(c[t] + row);
  for (std::int32_t k = 0; k < depth; ++k) {
    const std::int32_t at = k * PACK_ROWS;
    const __m512d v = _mm512_loadu_pd(a + at);
    for (int t = 0; t < 8; ++t) acc[t] = _mm512_sub_pd(acc[t], _mm512_mul_pd(v, _mm512_set1_pd(b[t][at])));
  }
  for (int t = 0; t < 8; ++t) _mm512_storeu_pd(c[t] + row, acc[t]);
}

#endif

// ---- column steps and additions: one loop, compiled for each width -------
//
// Each entry is computed alone, as the scalar loop does, so the compiler's
// vectors round every entry exactly as that loop.

__attribute__((always_inline)) inline bool FactorColumnsLoop(double* front, std::int64_t ld, std::int32_t order,
                                                             std::int32_t p0, std::int32_t p1) {
  for (std::int32_t j = p0; j < p1; ++j) {
    double* column = FrontColumn(front, ld, j);
    const double pivot = column[j];
    if (!(pivot > 0.0)) return false;
    const double root = std::sqrt(pivot);
    column[j] = root;
    const double inverse = 1.0 / root;
    for (std::int32_t i = j + 1; i < order; ++i) column[i] = column[i] * inverse;
    for (std::int32_t k = j + 1; k < p1; ++k) {
      double* later = FrontColumn(front, ld, k);
      const double scale = column[k];
      for (std::int32_t i = k; i < order; ++i) later[i] = later[i] - column[i] * scale;
    }
  }
  return true;
}

// A column whose rows from its diagonal down all follow each other in the
// front (a block's, mostly) is added by vectors, any other one entry at a
// time: on irregular pictures a column's rows break into runs of one or
// two, where a loop per run costs more than it saves (the factorisation of
// walls-250k 23 -> 21 ms against adding every column by its runs).
__attribute__((always_inline)) inline void AddUpdateLoop(double* front, std::int64_t ld, const double* update,
                                                         std::int32_t m, const std::int32_t* rel) {
  for (std::int32_t a = 0; a < m; ++a) {
    double* column = FrontColumn(front, ld, rel[a]);
    const double* source = update + UpdateColumn(a, m) - a;  // source[b]: row b
    if (rel[m - 1] - rel[a] == m - 1 - a) {
      double* target = column + rel[a] - a;
      for (std::int32_t b = a; b < m; ++b) target[b] += source[b];
    } else {
      for (std::int32_t b = a; b < m; ++b) column[rel[b]] += source[b];
    }
  }
}

bool FactorColumns2(double* front, std::int64_t ld, std::int32_t order, std::int32_t p0, std::int32_t p1) {
  return FactorColumnsLoop(front, ld, order, p0, p1);
}
#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx"))) bool FactorColumns4(double* front, std::int64_t ld, std::int32_t order,
                                                   std::int32_t p0, std::int32_t p1) {
  return FactorColumnsLoop(front, ld, order, p0, p1);
}
__attribute__((target("avx512f"))) bool FactorColumns8(double* front, std::int64_t ld, std::int32_t order,
                                                       std::int32_t p0, std::int32_t p1) {
  return FactorColumnsLoop(front, ld, order, p0, p1);
}
#endif

void AddUpdate2(double* front, std::int64_t ld, const double* update, std::int32_t m, const std::int32_t* rel) {
  AddUpdateLoop(front, ld, update, m, rel);
}
#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx"))) void AddUpdate4(double* front, std::int64_t ld, const double* update,
                                               std::int32_t m, const std::int32_t* rel) {
  AddUpdateLoop(front, ld, update, m, rel);
}
__attribute__((target("avx512f"))) void AddUpdate8(double* front, std::int64_t ld, const double* update,
                                                   std::int32_t m, const std::int32_t* rel) {
  AddUpdateLoop(front, ld, update, m, rel);
}
#endif

Tile TileFor(VectorWidth width) {
  switch (width) {
#if defined(__x86_64__) || defined(__i386__)
    case VECTOR_8:
      return Tile8;
    case VECTOR_4:
      return Tile4;
#endif
    default:
      return Tile2;
  }
}

}  // namespace

bool FactorColumns(double* front, std::int64_t ld, std::int32_t order, std::int32_t p0, std::int32_t p1) {
  switch (VectorWidthInUse()) {
#if defined(__x86_64__) || defined(__i386__)
    case VECTOR_8:
      return FactorColumns8(front, ld, order, p0, p1);
    case VECTOR_4:
      return FactorColumns4(front, ld, order, p0, p1);
#endif
    default:
      return FactorColumns2(front, ld, order, p0, p1);
  }
}

void AddUpdate(double* front, std::int64_t ld, const double* update, std::int32_t m, const std::int32_t* rel) {
  switch (VectorWidthInUse()) {
#if defined(__x86_64__) || defined(__i386__)
    case VECTOR_8:
      return AddUpdate8(front, ld, update, m, rel);
    case VECTOR_4:
      return AddUpdate4(front, ld, update, m, rel);
#endif
    default:
      return AddUpdate2(front, ld, update, m, rel);
  }
}

void PackPanel(const double* front, std::int64_t ld, std::int32_t order, std::int32_t p0,
               std::int32_t p1, double* pack) {
  const std::int32_t depth = p1 - p0;
  const std::int32_t rows = order - p1;
  const std::int32_t blocks = (rows + PACK_ROWS - 1) / PACK_ROWS;
  for (std::int32_t k = 0; k < depth; ++k) {
    const double* column = FrontColumn(front, ld, p0 + k) + p1;
    for (std::int32_t b = 0; b < blocks; ++b) {
      double* block = pack + static_cast<std::int64_t>(b) * depth * PACK_ROWS + k * PACK_ROWS;
      for (std::int32_t r = 0; r < PACK_ROWS; ++r) {
        block[r] = b * PACK_ROWS + r < rows ? column[b * PACK_ROWS + r] : 0.0;
      }
    }
  }
}

void UpdateTrailing(double* front, std::int64_t ld, std::int32_t order, std::int32_t p0,
                    std::int32_t p1, std::int32_t columnEnd, const double* pack, int part, int parts) {
  const std::int32_t depth = p1 - p0;
  const std::int32_t rows = order - p1;
  if (depth <= 0 || rows <= 0) return;
  const std::int32_t blocks = (rows + PACK_ROWS - 1) / PACK_ROWS;
  const VectorWidth width = VectorWidthInUse();
  const Tile tile = TileFor(width);
  const std::int32_t tileColumns = width;
  const double* b[VECTOR_8];
  double* c[VECTOR_8];
  for (std::int32_t j0 = p1 + part * tileColumns; j0 < columnEnd; j0 += parts * tileColumns) {
    const std::int32_t columns = std::min(tileColumns, columnEnd - j0);
    for (std::int32_t t = 0; t < columns; ++t) {
      const std::int32_t row = j0 + t - p1;
      b[t] = pack + static_cast<std::int64_t>(row / PACK_ROWS) * depth * PACK_ROWS + row % PACK_ROWS;
      c[t] = FrontColumn(front, ld, j0 + t);
    }
    for (std::int32_t block = (j0 - p1) / PACK_ROWS; block < blocks; ++block) {
      tile(c, p1 + block * PACK_ROWS, pack + static_cast<std::int64_t>(block) * depth * PACK_ROWS, b, depth,
           columns);
    }
  }
}
