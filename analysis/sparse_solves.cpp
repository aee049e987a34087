// The two triangular solves with the factor L of L L^T, front by front:
// forward in postorder, backward in reverse. Each front's columns hold its
// own unknowns' rows first, then its border's.
//
// On several threads, independent subtrees (tasks) are solved at once, with
// every value computed by the same operations in the same order as on one
// thread, so the bits do not depend on the thread count:
//
//  1. A subtree's unknowns are consecutive positions ending at its root's
//     last; its fronts touch no others but their ancestors' above those.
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

#include "analysis/multifrontal.h"
#include "analysis/shared_state.h"
#include "analysis/subtree_split.h"

namespace {

struct Solve {
  const EliminationTree& t;
  const FrontStructure& s;
  const double* factor;
  double* x;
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
  StoreProgress(static_cast<float>(backward ? w.t.fronts + done : done) / steps);
}

// Forward through front f. The updates of border rows from `from` to
// `to` - 1 (counted within the border) are done; the front's own values
// are solved only if `solveOwn`, and read as they are otherwise.
void ForwardFront(const Solve& w, std::int32_t f, bool solveOwn, std::int32_t from, std::int32_t to) {
  const EliminationTree& t = w.t;
  const std::int32_t own = t.size[f];
  const std::int32_t order = own + BorderSize(w.s, f);
  const std::int32_t* border = w.s.border + w.s.borderStart[f];
  double* x = w.x;
  double* v = x + t.first[f];
  // Column j starts at its diagonal: element i of it is column[i - j].
  const double* column = w.factor + w.s.factorStart[f];
  for (std::int32_t j = 0; j < own; column += order - j, ++j) {
    double value = v[j];
    if (solveOwn) {
      value = value / column[0];
      v[j] = value;
      for (std::int32_t i = j + 1; i < own; ++i) v[i] = v[i] - column[i - j] * value;
    }
    for (std::int32_t i = own + from; i < own + to; ++i) {
      x[border[i - own]] = x[border[i - own]] - column[i - j] * value;
    }
  }
}

void BackwardFront(const Solve& w, std::int32_t f) {
  const EliminationTree& t = w.t;
  const std::int32_t own = t.size[f];
  const std::int32_t order = own + BorderSize(w.s, f);
  const std::int32_t* border = w.s.border + w.s.borderStart[f];
  const double* x = w.x;
  double* v = w.x + t.first[f];
  const double* column = w.factor + w.s.factorStart[f + 1];
  for (std::int32_t j = own - 1; j >= 0; --j) {
    column -= order - j;
    double value = v[j];
    for (std::int32_t i = j + 1; i < own; ++i) value = value - column[i - j] * v[i];
    for (std::int32_t i = own; i < order; ++i) value = value - column[i - j] * x[border[i - own]];
    v[j] = value / column[0];
  }
}

// Border rows of front f at or below `last`: those inside a subtree whose
// unknowns end at position `last`.
std::int32_t BorderWithin(const Solve& w, std::int32_t f, std::int32_t last) {
  const std::int32_t* border = w.s.border + w.s.borderStart[f];
  return static_cast<std::int32_t>(std::upper_bound(border, border + BorderSize(w.s, f), last) - border);
}

void RunTasks(Solve& w, bool backward, bool reports) {
  for (std::int32_t k = w.nextTask.fetch_add(1); k < w.tasks; k = w.nextTask.fetch_add(1)) {
    const std::int32_t root = w.taskRoot[k];
    const std::int32_t last = LastPosition(w.t, root);
    if (backward) {
      for (std::int32_t f = root; f >= FirstFront(w.t, root); --f) BackwardFront(w, f);
    } else {
      for (std::int32_t f = FirstFront(w.t, root); f <= root; ++f) {
        ForwardFront(w, f, true, 0, BorderWithin(w, f, last));
      }
    }
    w.frontsDone.fetch_add(w.t.subtree[root], std::memory_order_relaxed);
    if (reports) ReportProgress(w, backward);
  }
}

// The tasks on up to `threads` threads, the calling one among them, which
// alone reports progress.
void RunTasksOnThreads(Solve& w, bool backward, int threads) {
  w.nextTask.store(0);
  RunOnThreads(threads, [&w, backward](int worker) { RunTasks(w, backward, worker == 0); });
}

}  // namespace

void SolveWithFactor(const EliminationTree& t, const FrontStructure& s, const double* factor, double* x,
                     int threads) {
  Solve w{t, s, factor, x};
  threads = std::max(1, std::min(threads, SPARSE_MAX_THREADS));
  if (threads > 1) {
    // Subtrees weighed by their share of the factor, which the solves read once.
    const auto weight = [&](std::int32_t root) {
      return s.factorStart[root + 1] - s.factorStart[FirstFront(t, root)];
    };
    w.tasks = SplitSubtrees(t, threads * TASKS_PER_THREAD, weight, w.taskRoot);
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
      for (; f <= root; ++f) ForwardFront(w, f, false, BorderWithin(w, f, last), BorderSize(s, f));
    } else {
      ForwardFront(w, f, true, 0, BorderSize(s, f));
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
      BackwardFront(w, f);
      --f;
      w.frontsDone.fetch_add(1, std::memory_order_relaxed);
      ReportProgress(w, true);
    }
  }
  RunTasksOnThreads(w, true, threads);
}
