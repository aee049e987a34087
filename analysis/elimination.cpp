// The rows are dense, but after assembly each holds at most five non-zero
// coefficients, and node numbers run row by row through the picture, so all
// non-zeros, fill-in included, stay in a band about one picture width wide.
// The work here follows that band. Every operation skipped is one whose
// operand is an exact +0.0 and whose result is therefore bit for bit what a
// plain run over the whole row would give; where a factor or a solved value
// is not finite (x * 0 is then no longer 0), the whole row is done.
#include "analysis/elimination.h"

#include <immintrin.h>

#include <cmath>
#include <cstdint>
#include <utility>

#include "analysis/shared_state.h"

// Four elements at a time where the processor and the system support it:
// the same two roundings per element as the scalar loop, no fused
// multiply-add.
__attribute__((target("avx"))) static std::int64_t SubtractQuads(double factor, const double* source,
                                                                 double* target, std::int64_t i,
                                                                 std::int64_t last) {
  const __m256d scale = _mm256_set1_pd(factor);
  for (; i + 3 <= last; i += 4) {
    const __m256d product = _mm256_mul_pd(scale, _mm256_loadu_pd(source + i));
    _mm256_storeu_pd(target + i, _mm256_sub_pd(_mm256_loadu_pd(target + i), product));
  }
  return i;
}

static bool AvxUsable() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx");
}

void SubtractScaledRow(double factor, const double* source, double* target, std::int32_t start,
                       std::int32_t end) {
  if (start > end) return;
  std::int64_t i = start;
  const std::int64_t last = end;
  const auto sourceFrom = reinterpret_cast<std::uintptr_t>(source + i);
  const auto sourceTo = reinterpret_cast<std::uintptr_t>(source + last + 1);
  const auto targetFrom = reinterpret_cast<std::uintptr_t>(target + i);
  const auto targetTo = reinterpret_cast<std::uintptr_t>(target + last + 1);
  const bool apart = sourceTo <= targetFrom || targetTo <= sourceFrom;
  if (apart && last - i + 1 >= 4) {
    static const bool avx = AvxUsable();
    if (avx) i = SubtractQuads(factor, source, target, i, last);
    // Each lane rounds the product, then the difference: the scalar loop's
    // two roundings, two elements at a time.
    const __m128d scale = _mm_set1_pd(factor);
    for (; i < last; i += 2) {
      const __m128d product = _mm_mul_pd(scale, _mm_loadu_pd(source + i));
      _mm_storeu_pd(target + i, _mm_sub_pd(_mm_loadu_pd(target + i), product));
    }
  }
  for (; i <= last; ++i) target[i] = target[i] - factor * source[i];
}

// Eliminates column j of `row` with the pivot row, as the full-range
// operation would, and brings firstNonZero and lastNonZero up to date.
static void EliminateRow(const MatrixRow& pivot, MatrixRow& row, std::int32_t j, std::int32_t n) {
  const double* source = pivot.values;
  double* target = row.values;
  const double factor = target[j] / source[j];
  std::int32_t end = n - 1;
  if (std::isfinite(factor)) {
    // Beyond both rows' last non-zero both hold +0.0, which stays +0.0.
    end = pivot.lastNonZero > row.lastNonZero ? pivot.lastNonZero : row.lastNonZero;
  }
  if (end == n - 1) {
    SubtractScaledRow(factor, source, target, j + 1, n);
  } else {
    SubtractScaledRow(factor, source, target, j + 1, end);
    SubtractScaledRow(factor, source, target, n, n);
  }
  target[j] = 0.0;
  row.lastNonZero = end;
  std::int32_t first = j + 1;
  while (first <= end && target[first] == 0.0) ++first;
  if (first > end) first = target[n] == 0.0 ? n + 1 : n;
  row.firstNonZero = first;
}

void ForwardEliminate(MatrixRow* rows, std::int32_t n) {
  std::int32_t below = n + 1;
  for (std::int32_t p = n - 1; p >= 0; --p) {
    if (rows[p].firstNonZero < below) below = rows[p].firstNonZero;
    rows[p].firstNonZeroBelow = below;
  }
  // Positions beyond `reach` have never been exchanged or eliminated, so
  // they still hold their first rows, all with firstNonZero > j: exact zeros
  // in column j that can neither win the pivot nor need elimination.
  std::int32_t reach = -1;
  for (std::int32_t j = 0; j < n; ++j) {
    if (g_solverAbandoned.load(std::memory_order_relaxed)) return;
    StoreProgress(static_cast<float>(j) / static_cast<float>(n));
    while (reach + 1 < n && rows[reach + 1].firstNonZeroBelow <= j) ++reach;

    double b = rows[j].firstNonZero <= j ? std::fabs(rows[j].values[j]) : 0.0;
    for (std::int32_t k = j + 1; k <= reach; ++k) {
      if (rows[k].firstNonZero > j) continue;  // |0| > b never holds
      if (std::fabs(rows[k].values[j]) > b) {
        std::swap(rows[j], rows[k]);
        b = std::fabs(rows[j].values[j]);
      }
    }
    for (std::int32_t k = j + 1; k <= reach; ++k) {
      if (rows[k].firstNonZero <= j) EliminateRow(rows[j], rows[k], j, n);
    }
  }
}

// The step for a solved node: x into the right-hand side of every row above.
static void SubstituteSolved(MatrixRow* rows, std::int32_t r, std::int32_t c, std::int32_t low,
                             std::int32_t n, double x) {
  if (!std::isfinite(x)) {
    for (std::int32_t k = r - 1; k >= 0; --k) {
      double* values = rows[k].values;
      values[n] = values[n] - x * values[c];
      values[c] = 0.0;
    }
    return;
  }
  for (std::int32_t k = r - 1; k >= low; --k) {
    if (rows[k].firstNonZero > c || rows[k].lastNonZero < c) continue;
    double* values = rows[k].values;
    values[n] = values[n] - x * values[c];
    values[c] = 0.0;
  }
}

// The step for an undetermined node: -1.0 into rows r and above.
static void SubstituteUndetermined(MatrixRow* rows, std::int32_t r, std::int32_t c,
                                   std::int32_t low, std::int32_t n) {
  for (std::int32_t k = r; k >= low; --k) {
    if (rows[k].firstNonZero > c || rows[k].lastNonZero < c) continue;
    double* values = rows[k].values;
    values[n] = values[n] - values[c] * -1.0;
    values[c] = 0.0;
  }
}

void BackSubstitute(MatrixRow* rows, std::int32_t n, NodeRecord* nodes) {
  std::int32_t above = -1;
  for (std::int32_t p = 0; p < n; ++p) {
    if (rows[p].lastNonZero > above) above = rows[p].lastNonZero;
    rows[p].lastNonZeroAbove = above;
  }
  // Positions below `low` hold +0.0 in column c and every column after it;
  // the substitution leaves them as they are.
  std::int32_t low = n;
  std::int32_t r = n - 1;
  std::int32_t c = n - 1;
  while (r >= 0 && c >= 0) {
    if (g_solverAbandoned.load(std::memory_order_relaxed)) return;
    StoreProgress(static_cast<float>(n - r) / static_cast<float>(n));
    while (low > 0 && rows[low - 1].lastNonZeroAbove >= c) --low;
    const std::int32_t f = rows[r].firstNonZero;
    if (f == c) {
      const double x = rows[r].values[n] / rows[r].values[c];
      nodes[c].potential = static_cast<float>(x);
      SubstituteSolved(rows, r, c, low, n, x);
      --r;
      --c;
    } else if (f > c) {
      --r;  // reads 0 = right-hand side: nothing left to determine
    } else {
      nodes[c].potential = -1.0f;
      SubstituteUndetermined(rows, r, c, low, n);
      --c;
    }
  }
  for (; c >= 0; --c) nodes[c].potential = -1.0f;
}
