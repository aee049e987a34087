// The two triangular solves with the factor L of L L^T, front by front:
// forward in postorder, backward in reverse. Each front's columns hold its
// own unknowns' rows first, then its border's.
//
// On several threads, independent subtrees (tasks) are solved at once, with
// every value computed by the same operations in the same order as on one
// thread, so the bits do not depend on the thread count:
//
//  1. A subtree's unknowns are consecutive positions ending at its root's
//     last; its fronts touch no others but their ancestors' above those
//     (the ordering makes it so: rule 9 of nested_dissection.cpp).
//  2. Forward, a front reads only its own values, which only its
//     descendants change. A task does everything inside its subtree; what
//     it takes off the positions above (its "outside" updates) is done
//     afterwards on the calling thread, which walks all fronts in
//     postorder: the fronts above the tasks as on one thread, and each
//     task's outside updates when the walk reaches its subtree. So every
//     position takes its updates in postorder, as on one thread.
//  3. Backward, a front reads its ancestors' final values and writes its
//     own: the fronts above the tasks first, then the tasks at once.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

#include "analysis/sparse/sparse_solves.h"
#include "analysis/sparse/leaf_patterns.h"
#include "analysis/solver_heap.h"
#include "analysis/sparse/subtree_split.h"

namespace {

struct Solve {
  const EliminationTree& t;
  const FrontStructure& s;
  const double* factor;
  double* x;
  const SolverControl& control;
  double* scratch = nullptr;  // per worker, the largest front's order of doubles
  std::int32_t largestOrder = 0;
  std::int32_t tasks = 0;
  std::int32_t taskRoot[SPARSE_MAX_THREADS * TASKS_PER_THREAD] = {};
  std::atomic<std::int32_t> nextTask{0};
  std::atomic<std::int32_t> frontsDone{0};
};

std::int32_t FirstFront(const EliminationTree& t, std::int32_t root) { return root - t.subtree[root] + 1; }

std::int32_t LastPosition(const EliminationTree& t, std::int32_t root) {
  return t.first[root] + t.size[root] - 1;
}

void ReportProgress(Solve& w, bool backward) {
  const float steps = 2.0f * static_cast<float>(w.t.fronts);
  const std::int32_t done = w.frontsDone.load(std::memory_order_relaxed);
  ReportProgress(w.control, static_cast<float>(backward ? w.t.fronts + done : done) / steps);
}

// Forward through the columns of a leaf with a pattern, as ForwardFront
// does with dense ones: `v` its own values, `y` its border's. The rows a
// column leaves out are zero, and every value takes the others in the same
// order.
void ForwardLeaf(const double* column, const std::uint64_t* masks, std::int32_t own, bool solveOwn,
                 std::int32_t from, std::int32_t to, double* v, double* y) {
  const std::uint64_t ownRows = RowsBelow(own);
  const std::uint64_t inRange = RowsBelow(own + to) & ~RowsBelow(own + from);
  for (std::int32_t j = 0; j < own; ++j) {
    const std::uint64_t rows = masks[j];
    const double* held = column + 1;
    double value = v[j];
    if (solveOwn) {
      value = value / column[0];
      v[j] = value;
      for (std::uint64_t left = rows & ownRows; left != 0; left &= left - 1) {
        v[__builtin_ctzll(left)] -= *held++ * value;
      }
    } else {
      held += CountRows(rows & ownRows);
    }
    held += CountRows(rows & ~ownRows & RowsBelow(own + from));  // border rows before `from`
    for (std::uint64_t left = rows & inRange; left != 0; left &= left - 1) {
      y[__builtin_ctzll(left) - own] -= *held++ * value;
    }
    column += 1 + CountRows(rows);
  }
}

// Whether the n values are all +0, every bit clear.
bool AllPositiveZero(const double* values, std::int32_t n) {
  std::uint64_t bits = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    std::uint64_t value;
    std::memcpy(&value, values + i, sizeof value);
    bits |= value;
  }
  return bits == 0;
}

// Forward through front f. The updates of border rows from `from` to
// `to` - 1 (counted within the border) are done; the front's own values
// are solved only if `solveOwn`, and read as they are otherwise. The
// border rows are gathered into `y` (the front's order of doubles) and
// scattered back once: each takes the same updates in the same order as
// in place.
//
// A front whose own values are all +0 is passed over: solved, they are +0
// again, and every update it would make subtracts a product with a +0
// factor, a zero, which changes no value but at most a zero's sign, and a
// zero's sign never reaches a result that is not zero (so not a potential).
// The right-hand side is zero away from the terminals, so most fronts of
// a picture are such.
void ForwardFront(const Solve& w, std::int32_t f, bool solveOwn, std::int32_t from, std::int32_t to, double* y) {
  if (!solveOwn && from == to) return;
  const EliminationTree& t = w.t;
  const std::int32_t own = t.size[f];
  const std::int32_t order = own + BorderSize(w.s, f);
  const std::int32_t* border = w.s.border + w.s.borderStart[f];
  double* x = w.x;
  double* v = x + t.first[f];
  if (AllPositiveZero(v, own)) return;
  for (std::int32_t b = from; b < to; ++b) y[b] = x[border[b]];
  const double* column = w.factor + ColumnsStart(w.s, f);
  const std::uint64_t* masks = ColumnMasks(w.s, f);
  if (masks != nullptr) {
    ForwardLeaf(column, masks, own, solveOwn, from, to, v, y);
  } else {
    // Column j starts at its diagonal: element i of it is column[i - j].
    for (std::int32_t j = 0; j < own; column += order - j, ++j) {
      double value = v[j];
      if (solveOwn) {
        value = value / column[0];
        v[j] = value;
        for (std::int32_t i = j + 1; i < own; ++i) v[i] = v[i] - column[i - j] * value;
      }
      const double* below = column + own - j;
      for (std::int32_t b = from; b < to; ++b) y[b] = y[b] - below[b] * value;
    }
  }
  for (std::int32_t b = from; b < to; ++b) x[border[b]] = y[b];
}

// The sum of a[i] * b[i] for i < n, in four running sums (by i modulo 4)
// added up at the end: four chains of additions instead of one that each
// must wait for the last.
double Dot(const double* a, const double* b, std::int32_t n) {
  double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
  std::int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    s0 = s0 + a[i] * b[i];
    s1 = s1 + a[i + 1] * b[i + 1];
    s2 = s2 + a[i + 2] * b[i + 2];
    s3 = s3 + a[i + 3] * b[i + 3];
  }
  if (i < n) s0 = s0 + a[i] * b[i];
  if (i + 1 < n) s1 = s1 + a[i + 1] * b[i + 1];
  if (i + 2 < n) s2 = s2 + a[i + 2] * b[i + 2];
  return (s0 + s1) + (s2 + s3);
}

// Backward through the columns of a leaf with a pattern, as BackwardFront
// does with dense ones, `y` its own values and its border's. Each held row
// enters the running sum that Dot gives it (by its distance from the
// diagonal, modulo 4), in increasing order; the rows left out are zero.
void BackwardLeaf(const double* end, const std::uint64_t* masks, std::int32_t own, double* y) {
  const double* column = end;
  for (std::int32_t j = own - 1; j >= 0; --j) {
    const std::uint64_t rows = masks[j];
    column -= 1 + CountRows(rows);
    const std::uint64_t next = RowsBelow(j + 2) & ~RowsBelow(j + 1);
    const double* held = column + 1 + ((rows & next) != 0);
    double sums[4] = {0.0, 0.0, 0.0, 0.0};
    for (std::uint64_t left = rows & ~next; left != 0; left &= left - 1, ++held) {
      const int r = __builtin_ctzll(left);
      sums[(r - j - 2) & 3] += *held * y[r];
    }
    double value = y[j] - ((sums[0] + sums[1]) + (sums[2] + sums[3]));
    if ((rows & next) != 0) value = value - column[1] * y[j + 1];
    y[j] = value / column[0];
  }
}

// Backward through front f, with its own values and its border's gathered
// into `y` (the front's order of doubles). The value just solved enters
// each sum last, so the rest of the sum need not wait for it.
void BackwardFront(const Solve& w, std::int32_t f, double* y) {
  const EliminationTree& t = w.t;
  const std::int32_t own = t.size[f];
  const std::int32_t order = own + BorderSize(w.s, f);
  const std::int32_t* border = w.s.border + w.s.borderStart[f];
  double* v = w.x + t.first[f];
  for (std::int32_t i = 0; i < own; ++i) y[i] = v[i];
  for (std::int32_t i = own; i < order; ++i) y[i] = w.x[border[i - own]];
  const double* column = w.factor + ColumnsEnd(w.s, f);
  const std::uint64_t* masks = ColumnMasks(w.s, f);
  if (masks != nullptr) {
    BackwardLeaf(column, masks, own, y);
  } else {
    for (std::int32_t j = own - 1; j >= 0; --j) {
      column -= order - j;
      double value = y[j];
      if (j + 1 < order) value = (value - Dot(column + 2, y + j + 2, order - j - 2)) - column[1] * y[j + 1];
      y[j] = value / column[0];
    }
  }
  for (std::int32_t i = 0; i < own; ++i) v[i] = y[i];
}

// Border rows of front f at or below `last`: those inside a subtree whose
// unknowns end at position `last`.
std::int32_t BorderWithin(const Solve& w, std::int32_t f, std::int32_t last) {
  const std::int32_t* border = w.s.border + w.s.borderStart[f];
  return static_cast<std::int32_t>(std::upper_bound(border, border + BorderSize(w.s, f), last) - border);
}

double* Scratch(const Solve& w, int worker) {
  return w.scratch + static_cast<std::int64_t>(worker) * w.largestOrder;
}

void RunTasks(Solve& w, bool backward, int worker) {
  double* y = Scratch(w, worker);
  for (std::int32_t k = w.nextTask.fetch_add(1); k < w.tasks; k = w.nextTask.fetch_add(1)) {
    const std::int32_t root = w.taskRoot[k];
    const std::int32_t last = LastPosition(w.t, root);
    if (backward) {
      for (std::int32_t f = root; f >= FirstFront(w.t, root); --f) BackwardFront(w, f, y);
    } else {
      for (std::int32_t f = FirstFront(w.t, root); f <= root; ++f) {
        ForwardFront(w, f, true, 0, BorderWithin(w, f, last), y);
      }
    }
    w.frontsDone.fetch_add(w.t.subtree[root], std::memory_order_relaxed);
    if (worker == 0) ReportProgress(w, backward);
  }
}

// The tasks on up to `threads` threads, the calling one among them, which
// alone reports progress.
void RunTasksOnThreads(Solve& w, bool backward, int threads) {
  w.nextTask.store(0);
  RunOnThreads(threads, [&w, backward](int worker) { RunTasks(w, backward, worker); });
}

}  // namespace

bool SolveWithFactor(const EliminationTree& t, const FrontStructure& s, const double* factor, double* x,
                     int threads, const SolverControl& control) {
  Solve w{t, s, factor, x, control};
  threads = std::max(1, std::min(threads, SPARSE_MAX_THREADS));
  for (std::int32_t f = 0; f < t.fronts; ++f) {
    w.largestOrder = std::max(w.largestOrder, t.size[f] + BorderSize(s, f));
  }
  w.scratch = Take<double>(static_cast<std::int64_t>(threads) * w.largestOrder);
  if (w.scratch == nullptr) return false;
  double* y = Scratch(w, 0);
  if (threads > 1) {
    // Subtrees weighed by what they read of the factor, a leaf its
    // pattern's columns: read[f] is what the fronts before f read.
    auto* read = Take<std::int64_t>(static_cast<std::int64_t>(t.fronts) + 1);
    if (read == nullptr) {
      Release(w.scratch);
      return false;
    }
    read[0] = 0;
    for (std::int32_t f = 0; f < t.fronts; ++f) read[f + 1] = read[f] + ColumnsEnd(s, f) - ColumnsStart(s, f);
    const auto weight = [&](std::int32_t root) { return read[root + 1] - read[FirstFront(t, root)]; };
    w.tasks = SplitSubtrees(t, threads * TASKS_PER_THREAD, weight, w.taskRoot);
    Release(read);
  }
  // The tasks in postorder, for the walks over all fronts.
  std::int32_t inOrder[SPARSE_MAX_THREADS * TASKS_PER_THREAD];
  std::copy(w.taskRoot, w.taskRoot + w.tasks, inOrder);
  std::sort(inOrder, inOrder + w.tasks);

  RunTasksOnThreads(w, false, threads);
  std::int32_t next = 0;
  for (std::int32_t f = 0; f < t.fronts;) {
    if (next < w.tasks && f == FirstFront(t, inOrder[next])) {
      const std::int32_t root = inOrder[next++];
      const std::int32_t last = LastPosition(t, root);
      for (; f <= root; ++f) ForwardFront(w, f, false, BorderWithin(w, f, last), BorderSize(s, f), y);
    } else {
      ForwardFront(w, f, true, 0, BorderSize(s, f), y);
      ++f;
      w.frontsDone.fetch_add(1, std::memory_order_relaxed);
      ReportProgress(w, false);
    }
  }

  w.frontsDone.store(0);
  next = w.tasks - 1;
  for (std::int32_t f = t.fronts - 1; f >= 0;) {
    if (next >= 0 && f == inOrder[next]) {
      f = FirstFront(t, inOrder[next--]) - 1;
    } else {
      BackwardFront(w, f, y);
      --f;
      w.frontsDone.fetch_add(1, std::memory_order_relaxed);
      ReportProgress(w, true);
    }
  }
  RunTasksOnThreads(w, true, threads);
  Release(w.scratch);
  return true;
}
