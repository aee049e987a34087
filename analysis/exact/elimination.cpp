// The exact engine's forward elimination, and the rules that let it skip
// work without changing a bit; back_substitution.cpp and system_assembly.h
// lean on the same rules and refer here.
//
//  1. firstNonZero is exact: the first coefficient column whose value does
//     not compare equal to zero; n when only the right-hand side is left,
//     n + 1 when the row is all zero. At the start of column j every
//     position >= j has firstNonZero >= j.
//  2. lastNonZero is an upper bound: no coefficient column beyond it holds
//     anything but +0.0. A row stores only its window of columns; every
//     column outside the window holds +0.0.
//  3. The band and the windows: node numbers run row by row through the
//     picture. With p the largest i - k and q the largest k - i over
//     coupled nodes i and k (both about one picture width), row i starts
//     with its non-zeros in [i - p, i + q]. Column j touches only rows that
//     started at or before it, nodes up to j + p, and every row it touches
//     ends by j + p + q: its own columns by i + q, and each earlier row
//     operation added only an earlier pivot's, which end by j - 1 + p + q.
//     So a row touched only by columns up to its own number i never reaches
//     past i + p + q: its window is [its first non-zero, i + p + q]. Partial
//     pivoting may pass a row over beyond column i; it is then widened on
//     demand. Column j reaches the positions up to `reach` (found through
//     firstNonZeroBelow); beyond it the rows have never been exchanged or
//     eliminated, all with firstNonZero > j: exact zeros in column j, which
//     can neither win the pivot nor need elimination.
//  4. Why skipping is exact: the rows hold no -0.0 (the assembly writes
//     none, and a difference gives -0.0 only from a -0.0), and for a
//     finite factor f, t - f * (+0.0) is t, bit for bit. So an operation on
//     a +0.0 operand may be left out.
//  5. The full range: where a factor or a solved value is not finite,
//     x * 0 is no longer 0, and the whole row up to column n - 1 is done,
//     the row widened to hold it.
//  6. Panels: within PANEL_WIDTH columns the pivot search, the exchanges
//     and the updates of the panel's own columns go column by column, since
//     they decide the pivots and firstNonZero. The updates of the columns
//     beyond the panel are delayed: the factor waits in the row's column of
//     its pivot, and when the panel closes every row takes its delayed
//     updates element by element, in pivot order, which per element is the
//     same sequence of roundings as one full row operation per column. A
//     factor that is zero or not finite cannot be delayed (rule 5, and a
//     delayed factor marks its column by not being zero): the panel closes
//     and that column goes whole rows at once.
//  7. Back substitution: a solved column changes only the rows whose span
//     firstNonZero .. lastNonZero covers it (rule 4 again); the positions
//     whose rows end before it are found through lastNonZeroAbove.
//
//          j           panel end      the pivot's lastNonZero
//          v           v              v
//   pivot  p  a  a  a  | a  a  a  a  a  .  .  .  .   b
//   row k  *  u  u  u  | d  d  d  d  d  .  .  .  .   b
//   row m  *  u  u  u  | d  d  d  d  d  x  x  .  .   b   at `reach`
//   beyond 0  0  x  x  | x  x  x  .  .  .  .  .  .   b   firstNonZero > j
//
//   p: the pivot;  *: the row's factor, kept in column j while the panel
//   runs;  u: updated at once;  d: delayed until the panel closes;
//   x: the row's own values;  .: +0.0, skipped (rule 4);  b: right-hand side
#include "analysis/exact/elimination.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>

#include "analysis/double_pair.h"
#include "analysis/exact/delayed_updates.h"
#include "analysis/vector_width.h"

#if defined(__x86_64__) || defined(__i386__)
// 4 doubles at a time: the same two roundings per element as the scalar
// loop, no fused multiply-add.
__attribute__((target("avx"))) static std::int64_t Subtract4(double factor, const double* source,
                                                             double* target, std::int64_t i,
                                                             std::int64_t last) {
  const __m256d scale = _mm256_set1_pd(factor);
  for (; i + 3 <= last; i += 4) {
    const __m256d product = _mm256_mul_pd(scale, _mm256_loadu_pd(source + i));
    _mm256_storeu_pd(target + i, _mm256_sub_pd(_mm256_loadu_pd(target + i), product));
  }
  return i;
}
#endif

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
#if defined(__x86_64__) || defined(__i386__)
    if (VectorWidthInUse() >= VECTOR_4) i = Subtract4(factor, source, target, i, last);
#endif
    // Each lane rounds the product, then the difference: the scalar loop's
    // two roundings, 2 doubles at a time.
    const DoublePair scale = SplatPair(factor);
    for (; i < last; i += 2) {
      const DoublePair product = MulPair(scale, LoadPair(source + i));
      StorePair(target + i, SubPair(LoadPair(target + i), product));
    }
  }
  for (; i <= last; ++i) target[i] = target[i] - factor * source[i];
}

// Makes sure the row stores column `last`, widening it with room to spare:
// a row passed over once by the pivot search tends to be passed over again.
static bool Reach(MatrixRow& row, std::int32_t last, std::int32_t n) {
  if (last <= row.windowEnd) return true;
  const std::int64_t roomy = static_cast<std::int64_t>(last) + (row.windowEnd - row.windowStart + 1);
  return WidenRow(row, row.windowStart, roomy < n - 1 ? static_cast<std::int32_t>(roomy) : n - 1);
}

static std::int32_t FirstNonZeroFrom(const MatrixRow& row, std::int32_t first, std::int32_t n) {
  while (first <= row.lastNonZero && *Column(row, first) == 0.0) ++first;
  if (first > row.lastNonZero) first = RightHandSide(row) == 0.0 ? n + 1 : n;
  return first;
}

// Eliminates column j of `row` with the pivot row, as the full-range
// operation would, and brings firstNonZero and lastNonZero up to date.
// False when the row could not be widened.
static bool EliminateRow(const MatrixRow& pivot, MatrixRow& row, std::int32_t j, std::int32_t n) {
  const double factor = *Column(row, j) / Coefficient(pivot, j);
  // Beyond the pivot's lastNonZero: rule 4, or rule 5 for a factor that
  // is not finite.
  const std::int32_t end = std::isfinite(factor) ? pivot.lastNonZero : n - 1;
  if (!Reach(row, end, n)) return false;
  const std::int32_t from = pivot.windowStart > j + 1 ? pivot.windowStart : j + 1;
  const std::int32_t to = pivot.windowEnd < end ? pivot.windowEnd : end;
  for (std::int32_t c = j + 1; c <= end; ++c) {
    if (c == from && from <= to) {
      SubtractScaledRow(factor, Column(pivot, from), Column(row, from), 0, to - from);
      c = to;
    } else {
      *Column(row, c) = *Column(row, c) - factor * 0.0;  // the pivot's unstored zeros
    }
  }
  RightHandSide(row) = RightHandSide(row) - factor * RightHandSide(pivot);
  *Column(row, j) = 0.0;
  if (end > row.lastNonZero) row.lastNonZero = end;
  row.firstNonZero = FirstNonZeroFrom(row, j + 1, n);
  return true;
}

// Rule 6.
constexpr std::int32_t PANEL_WIDTH = DELAYED_UPDATES_MAX;

static bool CanDelay(double factor) { return std::isfinite(factor) && factor != 0.0; }

static bool ColumnCanDelay(const MatrixRow* rows, std::int32_t j, std::int32_t reach) {
  const double pivot = Coefficient(rows[j], j);
  for (std::int32_t k = j + 1; k <= reach; ++k) {
    if (rows[k].firstNonZero <= j && !CanDelay(Coefficient(rows[k], j) / pivot)) return false;
  }
  return true;
}

// Column j of `row` inside the panel ending before column `end`: the panel
// columns now, the factor left in column j for the rest. A firstNonZero
// beyond the panel is not known yet; `end` stands for it until the panel
// closes, which keeps the row out of the panel's pivot searches. False
// when the row could not be widened.
static bool EliminateInPanel(const MatrixRow& pivot, MatrixRow& row, std::int32_t j, std::int32_t end,
                             std::int32_t n) {
  if (!Reach(row, pivot.lastNonZero, n)) return false;
  double* target = Column(row, j);
  const double factor = *target / *Column(pivot, j);
  const std::int32_t last = pivot.lastNonZero > row.lastNonZero ? pivot.lastNonZero : row.lastNonZero;
  const std::int32_t stop = last < end - 1 ? last : end - 1;
  const std::int32_t update = pivot.lastNonZero < stop ? pivot.lastNonZero : stop;
  // At most a panel's width: a plain loop, with the same two roundings.
  const double* source = Column(pivot, j + 1);
  for (std::int32_t i = 0; i < update - j; ++i) target[1 + i] = target[1 + i] - factor * source[i];
  *target = factor;
  row.lastNonZero = last;
  std::int32_t first = j + 1;
  while (first <= stop && *Column(row, first) == 0.0) ++first;
  row.firstNonZero = first <= stop ? first : end;
  return true;
}

// Columns beyond the stretch shared by all pivots that are done element
// by element rather than as stretches of their own.
constexpr std::int32_t SHORT_TAIL = 2 * DELAYED_UPDATES_MAX;

// The delayed updates of the row at position p from the pivots at
// positions from .. to - 1, on columns `trailing` onwards. Beyond its
// lastNonZero a pivot takes no part (rule 4), so the columns go in
// stretches over which the same pivots take part.
static void ApplyRowDelayedUpdates(MatrixRow* rows, std::int32_t p, std::int32_t from, std::int32_t to,
                          std::int32_t trailing) {
  MatrixRow& row = rows[p];
  const MatrixRow* pivots[DELAYED_UPDATES_MAX];
  double factors[DELAYED_UPDATES_MAX];
  std::int32_t count = 0;
  for (std::int32_t c = from; c < to; ++c) {
    const double factor = Coefficient(row, c);
    if (factor == 0.0) continue;
    pivots[count] = &rows[c];
    factors[count] = factor;
    ++count;
    *Column(row, c) = 0.0;
  }
  if (count == 0) return;

  const double* sources[DELAYED_UPDATES_MAX];
  double active[DELAYED_UPDATES_MAX];
  std::int32_t start = trailing;
  // In a band the pivots' lastNonZero are staggered, one column apart:
  // after the stretch that all pivots share, each column would be a
  // stretch of its own. A short tail is done element by element instead,
  // each pivot in order while the element is within its lastNonZero; four
  // elements at a time, whose sums do not wait for each other.
  std::int32_t shared = INT32_MAX, longest = -1;
  for (std::int32_t u = 0; u < count; ++u) {
    shared = std::min(shared, pivots[u]->lastNonZero);
    longest = std::max(longest, pivots[u]->lastNonZero);
  }
  if (shared >= start && longest - shared <= SHORT_TAIL) {
    for (std::int32_t u = 0; u < count; ++u) sources[u] = Column(*pivots[u], start);
    ApplyDelayedUpdates(Column(row, start), sources, factors, count, shared - start + 1);
    std::int32_t c = shared + 1;
    for (; c + 3 <= longest; c += 4) {
      double* target = Column(row, c);
      double v0 = target[0], v1 = target[1], v2 = target[2], v3 = target[3];
      for (std::int32_t u = 0; u < count; ++u) {
        const std::int32_t reach = pivots[u]->lastNonZero - c;  // elements 0..reach take part
        if (reach < 0) continue;
        const double* source = Column(*pivots[u], c);
        const double f = factors[u];
        v0 = v0 - f * source[0];
        if (reach >= 1) v1 = v1 - f * source[1];
        if (reach >= 2) v2 = v2 - f * source[2];
        if (reach >= 3) v3 = v3 - f * source[3];
      }
      target[0] = v0, target[1] = v1, target[2] = v2, target[3] = v3;
    }
    for (; c <= longest; ++c) {
      double value = *Column(row, c);
      for (std::int32_t u = 0; u < count; ++u) {
        if (pivots[u]->lastNonZero >= c) value = value - factors[u] * *Column(*pivots[u], c);
      }
      *Column(row, c) = value;
    }
    start = longest + 1;
  }
  for (;;) {
    std::int32_t taking = 0;
    std::int32_t stop = -1;
    for (std::int32_t u = 0; u < count; ++u) {
      const std::int32_t last = pivots[u]->lastNonZero;
      if (last < start) continue;
      sources[taking] = Column(*pivots[u], start);
      active[taking] = factors[u];
      ++taking;
      if (stop < 0 || last < stop) stop = last;
    }
    if (taking == 0) break;
    ApplyDelayedUpdates(Column(row, start), sources, active, taking, stop - start + 1);
    start = stop + 1;
  }
  for (std::int32_t u = 0; u < count; ++u) sources[u] = &RightHandSide(*pivots[u]);
  ApplyDelayedUpdates(&RightHandSide(row), sources, factors, count, 1);
}

// Closes the panel whose pivots stand at positions from .. to - 1 and whose
// eager updates reached up to column trailing - 1.
static void ClosePanel(MatrixRow* rows, std::int32_t from, std::int32_t to, std::int32_t trailing,
                       std::int32_t reach, std::int32_t n) {
  // A pivot row serves as a source only once its own updates are done.
  for (std::int32_t p = from + 1; p < to; ++p) ApplyRowDelayedUpdates(rows, p, from, p, trailing);
  for (std::int32_t p = to; p <= reach; ++p) ApplyRowDelayedUpdates(rows, p, from, to, trailing);
  for (std::int32_t p = from; p <= reach; ++p) {
    if (rows[p].firstNonZero == trailing) rows[p].firstNonZero = FirstNonZeroFrom(rows[p], trailing, n);
  }
}

bool ForwardEliminate(MatrixRow* rows, std::int32_t n, const SolverControl& control) {
  std::int32_t below = n + 1;
  for (std::int32_t p = n - 1; p >= 0; --p) {
    if (rows[p].firstNonZero < below) below = rows[p].firstNonZero;
    rows[p].firstNonZeroBelow = below;
  }
  std::int32_t reach = -1;  // rule 3
  std::int32_t panelStart = 0;
  std::int32_t panelEnd = PANEL_WIDTH < n ? PANEL_WIDTH : n;
  for (std::int32_t j = 0; j < n; ++j) {
    if (Abandoned(control)) return true;
    if (j == panelEnd) {
      ClosePanel(rows, panelStart, j, panelEnd, reach, n);
      panelStart = j;
      panelEnd = n - j > PANEL_WIDTH ? j + PANEL_WIDTH : n;
    }
    ReportProgress(control, static_cast<float>(j) / static_cast<float>(n));
    while (reach + 1 < n && rows[reach + 1].firstNonZeroBelow <= j) ++reach;

    double b = rows[j].firstNonZero <= j ? std::fabs(Coefficient(rows[j], j)) : 0.0;
    for (std::int32_t k = j + 1; k <= reach; ++k) {
      if (rows[k].firstNonZero > j) continue;  // |0| > b never holds
      if (std::fabs(Coefficient(rows[k], j)) > b) {
        std::swap(rows[j], rows[k]);
        b = std::fabs(Coefficient(rows[j], j));
      }
    }
    if (ColumnCanDelay(rows, j, reach)) {
      for (std::int32_t k = j + 1; k <= reach; ++k) {
        if (rows[k].firstNonZero <= j && !EliminateInPanel(rows[j], rows[k], j, panelEnd, n)) return false;
      }
    } else {
      // Whole rows at once, as the literal elimination does, once every
      // delayed update is in place.
      ClosePanel(rows, panelStart, j, panelEnd, reach, n);
      for (std::int32_t k = j + 1; k <= reach; ++k) {
        if (rows[k].firstNonZero <= j && !EliminateRow(rows[j], rows[k], j, n)) return false;
      }
      panelStart = j + 1;
      panelEnd = n - panelStart > PANEL_WIDTH ? panelStart + PANEL_WIDTH : n;
    }
  }
  ClosePanel(rows, panelStart, n, panelEnd, reach, n);
  return true;
}
