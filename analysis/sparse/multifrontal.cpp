// The multifrontal Cholesky factorisation of the sparse engine. The order
// of the unknowns and the tree of fronts come from nested_dissection.cpp;
// its rule 9 (every subtree's unknowns are consecutive positions ending at
// its root's last, coupled to nothing but its ancestors above them) is what
// rules 4 and 5 below stand on.
//
//  1. Front f is a dense symmetric matrix over its own unknowns followed by
//     its border, the later unknowns its subtree is coupled to:
//
//              own    border
//           +------+---------+
//      own  | L11  |         |     L11, L21: its columns of the factor
//           +------+---------+
//   border  | L21  | update  |     update: handed to the parent
//           +------+---------+
//
//     It is built from (a) the system's coefficients between its own
//     unknowns and everything numbered after them, then (b) its children's
//     update matrices, lower-numbered child first; then its own columns are
//     factored in panels (front_kernels.h): each entry takes the updates of
//     the front's pivots one at a time in increasing pivot order. A leaf
//     stores of its columns only the rows its pattern holds, the others
//     being zero, and is built from its pattern and factored only there
//     (leaf_patterns.h, leaf_front.h).
//  2. So every entry's value is a sum in a fixed order, whatever the panel
//     width, the vector width or the thread that did the front: the
//     potentials are the same bits everywhere.
//  3. Each thread (worker) builds its fronts on top of a stack of its own,
//     in postorder: a front's update matrix is left where its children's
//     lay (on top if it has none there), so the stack holds only updates
//     still waiting for their parent.
//  4. Threads: the tree is cut into subtrees (tasks, subtree_split.h) that
//     the workers take in turn; a task's root hands its update to a place
//     of its own. The fronts above the tasks run afterwards on the calling
//     thread, on the first worker's stack; the large ones share each panel's
//     update out among the threads by columns.
//  5. Memory for all of it is planned before the first front, checked
//     against FitsInMemory and taken at once, in three blocks:
//       - the factor: every front's columns, from factorStart[f], a leaf
//         pattern's once, at its first leaf (rule 8);
//       - the work block: per worker its stack, one after the other, so
//         that the fronts above the tasks take all of them as one stack
//         (the last one large enough for what that needs beyond the
//         others); per task whose update finds no room in the factor (6)
//         its hand-off; per worker a buffer for the packed panel; the
//         update matrix of each leaf pattern that several leaves have
//         (rule 8);
//       - the index block: per worker a child's rows in its parent, and
//         one map of positions to rows of the front being built, shared by
//         all threads. Sharing it is safe only because of rule 9 there: a
//         task writes the map only at positions of its own subtree, a range
//         no other task's reaches, and looks the positions above it up in
//         the border; the fronts above the tasks run alone.
//     One table (MemoryPlan) lists every piece of every block with its
//     size; the memory check sums it and the carve hands out the pieces
//     from the same rows, so what is checked and what is used agree.
//     The factor and the work block are written fresh, each a mapping of
//     its own on 4 KiB pages (solver_heap.cpp).
//  6. The columns of the fronts above the tasks are written only when
//     those fronts run, after every task, in postorder. A task's update is
//     read when its parent is built, before the parent's columns are
//     written: it may lie in the columns of any run of consecutive fronts
//     above the tasks from its parent on. Latest parent first, each goes
//     to the last run with room for it, and takes no memory of its own.
//  7. A pivot that is not positive stops everything.
//  8. Leaves of one pattern have one system, so the same columns and the
//     same update matrix, bit for bit: the factor holds a pattern's columns
//     once, at its first leaf (multifrontal.h). A pattern of one leaf is
//     factored as that leaf; one of several is factored as its first leaf
//     before every front, its update matrix kept for each of its leaves to
//     copy; its first leaf is factored again at its turn if that lies above
//     the tasks, where a hand-off may have lain in its columns (rule 6).
#include "analysis/sparse/multifrontal.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <initializer_list>

#include "analysis/sparse/front_kernels.h"
#include "analysis/sparse/leaf_front.h"
#include "analysis/sparse/leaf_groups.h"
#include "analysis/sparse/leaf_patterns.h"
#include "analysis/memory_headroom.h"
#include "analysis/solver_heap.h"
#include "analysis/sparse/subtree_split.h"

std::int32_t g_panelColumns = 32;
std::int32_t g_longRowOrder = UINT16_MAX + 1;
std::int32_t g_sharedFrontOrder = 256;
bool g_sparseLeaves = true;

namespace {

constexpr std::int32_t TOP = -1;  // owner of the fronts above every task

std::int32_t Order(const EliminationTree& t, const FrontStructure& s, std::int32_t f) {
  return t.size[f] + BorderSize(s, f);
}

// Children in increasing order; a dissection gives at most two, and a
// grouped leaf none.
std::int32_t Children(const EliminationTree& t, std::int32_t f, std::int32_t* children) {
  std::int32_t count = 0;
  std::int32_t reversed[2];
  for (std::int32_t c = f - 1; c > f - t.subtree[f]; c -= t.subtree[c]) reversed[count++] = c;
  for (std::int32_t i = 0; i < count; ++i) children[i] = reversed[count - 1 - i];
  return count;
}

// Multiplications of a front's partial factorisation, about.
std::int64_t FrontWork(std::int32_t order, std::int32_t own) {
  std::int64_t work = 0;
  for (std::int32_t j = 0; j < own; ++j) {
    const std::int64_t rest = order - j;
    work += rest * (rest + 1) / 2;
  }
  return work;
}

}  // namespace

// ---- symbolic pass ----------------------------------------------------------

void ReleaseFrontStructure(FrontStructure* s) {
  Release(s->degrees);
  Release(s->couplings);
  Release(s->masks);
  Release(s->patternStart);
  Release(s->pattern);
  Release(s->factorStart);
  Release(s->border);
  Release(s->borderStart);
  Release(s->patternLeaf);
  Release(s->patternLeaves);
  Release(s->sharedUpdateStart);
}

namespace {

// The union of two ascending lists without repeats, into `out`; returns
// its end. Which list moves on is computed, not branched on: the lists
// interleave at random.
std::int32_t* Merge(const std::int32_t* a, const std::int32_t* aEnd, const std::int32_t* b, const std::int32_t* bEnd,
                    std::int32_t* out) {
  while (a < aEnd && b < bEnd) {
    const std::int32_t x = *a;
    const std::int32_t y = *b;
    *out++ = std::min(x, y);
    a += x <= y;
    b += y <= x;
  }
  out = std::copy(a, aEnd, out);
  return std::copy(b, bEnd, out);
}

// Front f's border, written from s->border[at] on: the positions after its
// own that its unknowns are coupled to or that its children's borders
// hold, ascending, each once. `bound` is at least its own unknowns'
// couplings and its children's borders together; the caller makes room
// for 3 * bound entries: the border, a merge of two of its lists, and its
// own couplings, gathered and sorted.
std::int64_t FindBorder(const EliminationTree& t, const NodeRecord* nodes, FrontStructure* s, std::int32_t f,
                        std::int64_t at, std::int64_t bound) {
  const std::int32_t first = t.first[f];
  const std::int32_t last = first + t.size[f] - 1;
  std::int32_t* out = s->border + at;
  std::int32_t* merged = out + bound;
  std::int32_t* own = merged + bound;
  std::int32_t* ownEnd = own;
  for (std::int32_t p = first; p <= last; ++p) {
    const NodeRecord& node = nodes[t.nodeAt[p]];
    for (const std::int32_t code : {node.north, node.south, node.west, node.east}) {
      if (code >= 0 && t.position[code] > last) *ownEnd++ = t.position[code];
    }
  }
  std::sort(own, ownEnd);
  ownEnd = std::unique(own, ownEnd);
  // A child's border beyond f's own unknowns.
  const std::int32_t* from[2];
  const std::int32_t* to[2];
  std::int32_t children = 0;
  for (std::int32_t c = f - 1; c > f - t.subtree[f]; c -= t.subtree[c], ++children) {
    to[children] = s->border + s->borderStart[c + 1];
    from[children] = std::upper_bound(static_cast<const std::int32_t*>(s->border + s->borderStart[c]), to[children],
                                      last);
  }
  std::int32_t* end = out;
  if (children == 0) {
    end = std::copy(own, ownEnd, out);
  } else if (children == 1) {
    end = Merge(own, ownEnd, from[0], to[0], out);
  } else {
    std::int32_t* mergedEnd = Merge(own, ownEnd, from[0], to[0], merged);
    end = Merge(merged, mergedEnd, from[1], to[1], out);
  }
  return end - out;
}

// The factor's layout: the fronts' columns one after another, a pattern's
// only at its first leaf; each pattern's first leaf and its leaves
// counted, and room for the update matrix of a pattern of several leaves.
bool LayOutFactor(const EliminationTree& t, FrontStructure* s) {
  const std::int32_t patterns = s->patterns;
  s->patternLeaf = Take<std::int32_t>(patterns);
  s->patternLeaves = Take<std::int32_t>(patterns);
  s->sharedUpdateStart = Take<std::int64_t>(static_cast<std::int64_t>(patterns) + 1);
  if (s->patternLeaf == nullptr || s->patternLeaves == nullptr || s->sharedUpdateStart == nullptr) return false;
  std::fill(s->patternLeaves, s->patternLeaves + patterns, 0);
  s->factorStart[0] = 0;
  for (std::int32_t f = 0; f < t.fronts; ++f) {
    const std::int32_t p = s->pattern[f];
    const bool first = p >= 0 && s->patternLeaves[p]++ == 0;
    if (first) s->patternLeaf[p] = f;
    std::int64_t columns = 0;
    if (p < 0 || first) {
      const std::int32_t order = Order(t, *s, f);
      const std::uint64_t* masks = ColumnMasks(*s, f);
      for (std::int32_t j = 0; j < t.size[f]; ++j) columns += ColumnLength(masks, order, j);
    }
    s->factorStart[f + 1] = s->factorStart[f] + columns;
  }
  s->sharedUpdateStart[0] = 0;
  for (std::int32_t p = 0; p < patterns; ++p) {
    const std::int64_t update = s->patternLeaves[p] > 1 ? UpdateSize(BorderSize(*s, s->patternLeaf[p])) : 0;
    s->sharedUpdateStart[p + 1] = s->sharedUpdateStart[p] + update;
  }
  return true;
}

}  // namespace

bool AnalyseFronts(EliminationTree* tree, const NodeRecord* nodes, FrontStructure* s) {
  const EliminationTree& t = *tree;
  *s = FrontStructure{};
  s->borderStart = Take<std::int64_t>(t.fronts + 1);
  s->factorStart = Take<std::int64_t>(t.fronts + 1);
  s->pattern = Take<std::int32_t>(t.fronts);
  std::int64_t capacity = 4 * static_cast<std::int64_t>(t.unknowns) + 64;
  s->border = Take<std::int32_t>(capacity);
  LeafGroups groups;
  if (s->borderStart == nullptr || s->factorStart == nullptr || s->pattern == nullptr || s->border == nullptr ||
      !OpenLeafGroups(&groups, t)) {
    ReleaseFrontStructure(s);
    return false;
  }
  s->borderStart[0] = 0;
  bool ok = true;
  for (std::int32_t f = 0; f < t.fronts && ok; ++f) {
    std::int64_t bound = 4 * static_cast<std::int64_t>(t.size[f]);
    for (std::int32_t c = f - 1; c > f - t.subtree[f]; c -= t.subtree[c]) bound += BorderSize(*s, c);
    const std::int64_t used = s->borderStart[f];
    if (used + 3 * bound > capacity) {
      const std::int64_t grown = std::max(2 * capacity, used + 3 * bound);
      auto* border = Take<std::int32_t>(grown);
      ok = border != nullptr;
      if (!ok) break;
      std::memcpy(border, s->border, static_cast<std::size_t>(used) * sizeof(std::int32_t));
      Release(s->border);
      s->border = border;
      capacity = grown;
    }
    s->borderStart[f + 1] = used + FindBorder(t, nodes, s, f, used, bound);
    ok = GroupFront(&groups, t, nodes, s, f);
  }
  if (!ok) ReleaseLeafGroups(&groups);
  ok = ok && CloseLeafGroups(&groups, tree, nodes, s);
  if (!ok) {
    ReleaseFrontStructure(s);
    return false;
  }
  if (!LayOutFactor(t, s)) {
    ReleaseFrontStructure(s);
    return false;
  }
  return true;
}

// ---- numeric factorisation -------------------------------------------------

namespace {

constexpr std::int32_t MAX_TASKS = SPARSE_MAX_THREADS * TASKS_PER_THREAD;

struct Factorisation {
  const EliminationTree& tree;
  const FrontStructure& structure;
  const NodeRecord* nodes;
  const SolverControl& control;
  int threads = 1;
  int workers = 1;  // the threads that take tasks, each with its stack, pack buffer and child rows
  std::int32_t tasks = 0;
  std::int32_t taskRoot[MAX_TASKS] = {};
  std::int32_t* owner = nullptr;     // per front: the task whose subtree holds it, or TOP
  std::int64_t* stackAt = nullptr;   // per front: its update's offset in its thread's stack
  // The pieces of the blocks in MemoryPlan (rule 5).
  double* factor = nullptr;
  double* stack[SPARSE_MAX_THREADS] = {};
  double* handoff[MAX_TASKS] = {};  // where each task's root puts its update
  std::int64_t handoffInFactor[MAX_TASKS] = {};  // its offset in the factor (rule 6), or -1
  double* pack[SPARSE_MAX_THREADS] = {};
  double* sharedUpdates = nullptr;  // from sharedUpdateStart: the update of each pattern of several leaves
  std::int32_t* rel[SPARSE_MAX_THREADS] = {};
  // Per position, its row in the front being built; one for all threads.
  // Two bytes a position, in half of rowAt's room, when no front's order
  // needs more (shortRows): written and read as such only.
  bool shortRows = false;
  std::int32_t* rowAt = nullptr;
  std::atomic<std::int32_t> nextTask{0};
  std::atomic<bool> stop{false};
  std::atomic<bool> notPositive{false};
  std::atomic<std::int64_t> doneWork{0};
  std::int64_t totalWork = 0;
};

// Columns per sub-panel: within a panel, sub-panels are factored column by
// column and update the rest of their panel through the kernels, so that
// only a narrow strip is ever done one column at a time.
constexpr std::int32_t SUB_PANEL_COLUMNS = 8;

// The panel p0 .. p1 - 1 in sub-panels; `pack` is scratch.
bool FactorPanel(double* front, std::int64_t ld, std::int32_t order, std::int32_t p0, std::int32_t p1,
                 double* pack) {
  for (std::int32_t q0 = p0; q0 < p1; q0 += SUB_PANEL_COLUMNS) {
    const std::int32_t q1 = std::min(q0 + SUB_PANEL_COLUMNS, p1);
    if (!FactorColumns(front, ld, order, q0, q1)) return false;
    if (q1 < p1) {
      PackPanel(front, ld, order, q0, q1, pack);
      UpdateTrailing(front, ld, order, q0, q1, p1, pack, 0, 1);
    }
  }
  return true;
}

// Where child c's update matrix lies, for a parent built on `stack`: a
// task's root hands its update off, every other front leaves it on the
// stack its parent is built on.
const double* UpdateOf(const Factorisation& w, std::int32_t c, const double* stack) {
  const std::int32_t task = w.owner[c];
  if (task != TOP && w.taskRoot[task] == c) return w.handoff[task];
  return stack + w.stackAt[c];
}

// The front's rows are its own unknowns, then its border in ascending
// order. The rows of positions up to `mapped` are kept in the row map: a task
// maps the positions of its own subtree, which no other worker reaches
// (rule 5). Those above it belong to the fronts above the tasks, which the
// other workers' fronts reach too; they are looked up in the border. The
// fronts above the tasks run after all tasks and map every position.
template <typename Row>
void AssembleFront(const Factorisation& w, std::int32_t f, double* front, std::int64_t ld, const double* stack,
                   std::int32_t* rel, std::int32_t mapped, Row* rowAt) {
  const EliminationTree& t = w.tree;
  const FrontStructure& s = w.structure;
  const std::int32_t order = Order(t, s, f);
  const std::int32_t first = t.first[f];
  const std::int32_t own = t.size[f];
  // Only on and below the diagonal is read, but the kernels' tiles reach
  // every row a column stores, and those must hold numbers too: the whole
  // front is cleared, in one piece.
  std::memset(front, 0, static_cast<std::size_t>(FrontSize(order)) * sizeof(double));
  const std::int32_t* border = s.border + s.borderStart[f];
  const std::int32_t* borderEnd = border + (order - own);
  for (std::int32_t p = first; p < first + own; ++p) rowAt[p] = static_cast<Row>(p - first);
  const std::int32_t* beyond = border;  // the first border position above `mapped`
  for (; beyond < borderEnd && *beyond <= mapped; ++beyond) {
    rowAt[*beyond] = static_cast<Row>(own + (beyond - border));
  }
  const auto rowOf = [&](std::int32_t q) -> std::int32_t {
    if (q <= mapped) return rowAt[q];
    return own + static_cast<std::int32_t>(std::lower_bound(beyond, borderEnd, q) - border);
  };
  for (std::int32_t j = 0; j < own; ++j) {
    const std::int32_t p = first + j;
    const NodeRecord& node = w.nodes[t.nodeAt[p]];
    double* column = FrontColumn(front, ld, j);
    std::int32_t coupled = 0;
    for (const std::int32_t code : {node.north, node.south, node.west, node.east}) {
      if (code >= 0) {
        ++coupled;
        const std::int32_t q = t.position[code];
        if (q > p) column[rowOf(q)] = -1.0;
      } else if (code == CELL_RED_TERMINAL || code == CELL_BLUE_TERMINAL) {
        ++coupled;
      }
    }
    column[j] = static_cast<double>(coupled);
  }
  std::int32_t children[2];
  const std::int32_t count = Children(t, f, children);
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t c = children[i];
    const std::int32_t m = BorderSize(s, c);
    const std::int32_t* childBorder = s.border + s.borderStart[c];
    const std::int32_t* at = beyond;
    for (std::int32_t a = 0; a < m; ++a) {
      const std::int32_t q = childBorder[a];
      if (q <= mapped) {
        rel[a] = rowAt[q];
      } else {
        while (*at < q) ++at;
        rel[a] = own + static_cast<std::int32_t>(at - border);
      }
    }
    AddUpdate(front, ld, UpdateOf(w, c, stack), m, rel);
  }
}

// Builds and factors front f at `top` of `stack`, stores its columns in the
// factor and its update matrix at `destination`. False on a pivot that is
// not positive.
bool DoFront(Factorisation& w, std::int32_t f, const double* stack, double* top, double* destination, int worker,
             std::int32_t mapped) {
  const EliminationTree& t = w.tree;
  const FrontStructure& s = w.structure;
  const std::int32_t order = Order(t, s, f);
  const std::int32_t own = t.size[f];
  const std::int64_t ld = FrontLeading(order);
  double* front = top;
  const std::uint64_t* masks = ColumnMasks(s, f);
  if (masks != nullptr && g_sparseLeaves) {
    return FactorLeaf(front, ld, masks, ColumnCouplings(s, f), ColumnDegrees(s, f), own, order,
                      w.factor + ColumnsStart(s, f), destination);
  }
  if (w.shortRows) {
    AssembleFront(w, f, front, ld, stack, w.rel[worker], mapped, reinterpret_cast<std::uint16_t*>(w.rowAt));
  } else {
    AssembleFront(w, f, front, ld, stack, w.rel[worker], mapped, w.rowAt);
  }
  // Fronts above the tasks have the other threads to themselves: each
  // update is shared out by columns.
  const int parts = w.owner[f] == TOP && order >= g_sharedFrontOrder ? w.threads : 1;
  for (std::int32_t p0 = 0; p0 < own; p0 += g_panelColumns) {
    const std::int32_t p1 = std::min(p0 + g_panelColumns, own);
    if (!FactorPanel(front, ld, order, p0, p1, w.pack[worker])) return false;
    PackPanel(front, ld, order, p0, p1, w.pack[worker]);
    const auto update = [&](int part) {
      UpdateTrailing(front, ld, order, p0, p1, order, w.pack[worker], part, parts);
    };
    if (parts == 1) {
      update(0);
    } else {
      RunOnThreads(parts, update);
    }
  }
  double* column = w.factor + ColumnsStart(s, f);
  if (masks != nullptr) {
    CompressColumns(front, ld, masks, own, column);
  } else {
    for (std::int32_t j = 0; j < own; ++j) {
      std::memcpy(column, FrontColumn(front, ld, j) + j, static_cast<std::size_t>(order - j) * sizeof(double));
      column += order - j;
    }
  }
  // The update matrix, packed (front_kernels.h). Its destination may lie
  // below the front and overlap it, never above: column a lands at or below
  // where it is read, so no column is overwritten before it is moved.
  const std::int32_t m = order - own;
  for (std::int32_t a = 0; a < m; ++a) {
    std::memmove(destination + UpdateColumn(a, m), FrontColumn(front, ld, own + a) + own + a,
                 static_cast<std::size_t>(m - a) * sizeof(double));
  }
  return true;
}

// One thread's stack, simulated or for real: runs the fronts of `task` (or
// of the top part) in postorder; returns the most doubles the stack held.
// `at` keeps the stack offset of each front's update, by front.
template <typename Visit>
std::int64_t WalkStack(const EliminationTree& t, const FrontStructure& s, const std::int32_t* owner,
                       std::int64_t* at, std::int32_t task, std::int32_t from, std::int32_t to,
                       Visit visit) {
  std::int64_t top = 0;
  std::int64_t peak = 0;
  for (std::int32_t f = from; f <= to; ++f) {
    if (owner[f] != task) continue;
    std::int64_t base = top;
    std::int32_t children[2];
    const std::int32_t count = Children(t, f, children);
    for (std::int32_t i = 0; i < count; ++i) {
      if (owner[children[i]] == task) base = std::min(base, at[children[i]]);
    }
    const std::int32_t order = Order(t, s, f);
    peak = std::max(peak, top + FrontSize(order));
    const bool handedOff = task != TOP && f == to;
    if (!visit(f, top, base, handedOff)) return -1;
    const std::int64_t m = order - t.size[f];
    at[f] = base;
    top = handedOff ? base : base + UpdateSize(m);
  }
  return peak;
}

std::int64_t StackNeed(const EliminationTree& t, const FrontStructure& s, const std::int32_t* owner,
                       std::int64_t* at, std::int32_t task, std::int32_t from, std::int32_t to) {
  return WalkStack(t, s, owner, at, task, from, to,
                   [](std::int32_t, std::int64_t, std::int64_t, bool) { return true; });
}

bool Stopped(Factorisation& w) {
  if (Abandoned(w.control)) w.stop.store(true, std::memory_order_relaxed);
  return w.stop.load(std::memory_order_relaxed);
}

// Whether front f, of `task`, takes its update from its pattern's (rule 8).
// A pattern's first leaf above the tasks, where a task's hand-off may have
// lain in its columns (rule 6), is factored again at its turn.
bool CopiesItsUpdate(const Factorisation& w, std::int32_t task, std::int32_t f) {
  const FrontStructure& s = w.structure;
  if (!SharesItsPattern(s, f)) return false;
  return task != TOP || w.tasks == 0 || s.patternLeaf[s.pattern[f]] != f;
}

void RunFronts(Factorisation& w, int worker, std::int32_t task, std::int32_t from, std::int32_t to) {
  double* stack = w.stack[worker];
  // A task maps the positions of its own subtree; the fronts above the
  // tasks run after them, on one thread, and map all.
  const std::int32_t mapped = task == TOP ? w.tree.unknowns : w.tree.first[to] + w.tree.size[to] - 1;
  WalkStack(w.tree, w.structure, w.owner, w.stackAt, task, from, to,
            [&](std::int32_t f, std::int64_t top, std::int64_t base, bool handedOff) {
              if (Stopped(w)) return false;
              double* destination = handedOff ? w.handoff[task] : stack + base;
              if (CopiesItsUpdate(w, task, f)) {
                const std::int64_t* at = w.structure.sharedUpdateStart + w.structure.pattern[f];
                std::memcpy(destination, w.sharedUpdates + at[0],
                            static_cast<std::size_t>(at[1] - at[0]) * sizeof(double));
              } else if (!DoFront(w, f, stack, stack + top, destination, worker, mapped)) {
                w.notPositive.store(true, std::memory_order_relaxed);
                w.stop.store(true, std::memory_order_relaxed);
                return false;
              }
              const std::int64_t work = FrontWork(Order(w.tree, w.structure, f), w.tree.size[f]);
              const std::int64_t done = w.doneWork.fetch_add(work) + work;
              if (worker == 0 && w.totalWork > 0) {
                ReportProgress(w.control, static_cast<float>(static_cast<double>(done) / static_cast<double>(w.totalWork)));
              }
              return true;
            });
}

void RunTasks(Factorisation& w, int worker) {
  for (;;) {
    const std::int32_t task = w.nextTask.fetch_add(1);
    if (task >= w.tasks || Stopped(w)) return;
    const std::int32_t root = w.taskRoot[task];
    RunFronts(w, worker, task, root - w.tree.subtree[root] + 1, root);
  }
}

// Tasks and owners: the subtrees the threads take, and how many threads
// take them. `subtreeWork` is scratch of one value per front.
void Schedule(Factorisation& w, std::int64_t* subtreeWork) {
  const EliminationTree& t = w.tree;
  for (std::int32_t f = 0; f < t.fronts; ++f) {
    subtreeWork[f] = FrontWork(Order(t, w.structure, f), t.size[f]);
    w.totalWork += subtreeWork[f];
    std::int32_t children[2];
    const std::int32_t count = Children(t, f, children);
    for (std::int32_t i = 0; i < count; ++i) subtreeWork[f] += subtreeWork[children[i]];
  }
  w.tasks = w.threads > 1 ? SplitSubtrees(t, w.threads * TASKS_PER_THREAD,
                                          [&](std::int32_t f) { return subtreeWork[f]; }, w.taskRoot)
                          : 0;
  std::fill(w.owner, w.owner + t.fronts, TOP);
  for (std::int32_t k = 0; k < w.tasks; ++k) {
    const std::int32_t root = w.taskRoot[k];
    std::fill(w.owner + root - t.subtree[root] + 1, w.owner + root + 1, k);
  }
  w.workers = w.tasks > 0 ? std::min(w.threads, static_cast<int>(w.tasks)) : 1;
}

// A block of memory cut into pieces: per piece its size in values of T and
// the pointer that receives its place.
template <typename T, int MOST>
struct Block {
  int pieces = 0;
  std::int64_t size[MOST] = {};
  T** to[MOST] = {};
};

template <typename T, int MOST>
void AddPiece(Block<T, MOST>& block, T** to, std::int64_t size) {
  block.to[block.pieces] = to;
  block.size[block.pieces] = size;
  ++block.pieces;
}

template <typename T, int MOST>
std::int64_t Values(const Block<T, MOST>& block) {
  std::int64_t values = 0;
  for (int i = 0; i < block.pieces; ++i) values += block.size[i];
  return values;
}

// Takes the block and hands every piece its place, in the table's order;
// null (and no place handed out) when the heap has no room.
template <typename T, int MOST>
T* TakeAndCarve(const Block<T, MOST>& block) {
  T* memory = Take<T>(Values(block));
  if (memory == nullptr) return nullptr;
  T* at = memory;
  for (int i = 0; i < block.pieces; ++i) {
    *block.to[i] = at;
    at += block.size[i];
  }
  return memory;
}

// Every block the fronts need, piece by piece (rule 5).
struct MemoryPlan {
  Block<double, 1> factor;
  Block<double, 2 * SPARSE_MAX_THREADS + MAX_TASKS + 1> work;  // stacks, hand-offs, pack buffers, shared updates
  Block<std::int32_t, SPARSE_MAX_THREADS + 1> indices;     // child rows, the row map
};

std::uint64_t Bytes(const MemoryPlan& plan) {
  return static_cast<std::uint64_t>(Values(plan.factor) + Values(plan.work)) * sizeof(double) +
         static_cast<std::uint64_t>(Values(plan.indices)) * sizeof(std::int32_t);
}

// Rule 6: each task's hand-off in the factor where it fits, else a piece
// of the work block of its own.
void PlaceHandOffs(Factorisation& w, MemoryPlan* plan) {
  const EliminationTree& t = w.tree;
  const FrontStructure& s = w.structure;
  // The runs of consecutive fronts above the tasks, last first; each is
  // free from its start up to its room.
  std::int32_t runs = 0;
  std::int32_t runStart[MAX_TASKS + 1];
  std::int64_t room[MAX_TASKS + 1];
  for (std::int32_t f = t.fronts; f > 0;) {
    if (w.owner[f - 1] != TOP) {
      f -= t.subtree[f - 1];  // a task's subtree: f - 1 is its root
      continue;
    }
    room[runs] = s.factorStart[f];
    while (f > 0 && w.owner[f - 1] == TOP) --f;
    runStart[runs++] = f;
  }
  // A child of a front above the tasks that lies in a task is its root.
  std::int32_t parent[MAX_TASKS];
  std::int32_t byParent[MAX_TASKS];
  for (std::int32_t k = 0; k < w.tasks; ++k) {
    parent[k] = t.fronts;
    byParent[k] = k;
  }
  for (std::int32_t f = 0; f < t.fronts; ++f) {
    if (w.owner[f] != TOP) continue;
    std::int32_t children[2];
    const std::int32_t count = Children(t, f, children);
    for (std::int32_t i = 0; i < count; ++i) {
      if (w.owner[children[i]] != TOP) parent[w.owner[children[i]]] = f;
    }
  }
  std::sort(byParent, byParent + w.tasks, [&](std::int32_t a, std::int32_t b) {
    return parent[a] != parent[b] ? parent[a] > parent[b] : a < b;
  });
  for (std::int32_t i = 0; i < w.tasks; ++i) {
    const std::int32_t k = byParent[i];
    const std::int64_t size = UpdateSize(BorderSize(s, w.taskRoot[k]));
    w.handoffInFactor[k] = -1;
    for (std::int32_t r = 0; r < runs && w.handoffInFactor[k] < 0; ++r) {
      if (room[r] - size >= s.factorStart[std::max(parent[k], runStart[r])]) {
        room[r] -= size;
        w.handoffInFactor[k] = room[r];
      }
    }
    if (w.handoffInFactor[k] < 0) AddPiece(plan->work, &w.handoff[k], size);
  }
}

// The plan for w's schedule; w.stackAt is scratch for the stacks' needs.
void PlanMemory(Factorisation& w, MemoryPlan* plan) {
  const EliminationTree& t = w.tree;
  const FrontStructure& s = w.structure;
  std::int32_t largestOrder = 0;
  for (std::int32_t f = 0; f < t.fronts; ++f) largestOrder = std::max(largestOrder, Order(t, s, f));
  std::int64_t taskStack = 0;
  for (std::int32_t k = 0; k < w.tasks; ++k) {
    const std::int32_t root = w.taskRoot[k];
    taskStack = std::max(taskStack, StackNeed(t, s, w.owner, w.stackAt, k, root - t.subtree[root] + 1, root));
  }
  const std::int64_t topStack = t.fronts > 0 ? StackNeed(t, s, w.owner, w.stackAt, TOP, 0, t.fronts - 1) : 0;

  AddPiece(plan->factor, &w.factor, s.factorStart[t.fronts]);
  for (int k = 0; k < w.workers; ++k) {
    const std::int64_t others = static_cast<std::int64_t>(w.workers - 1) * taskStack;
    AddPiece(plan->work, &w.stack[k], k + 1 < w.workers ? taskStack : std::max(taskStack, topStack - others));
  }
  PlaceHandOffs(w, plan);
  const std::int64_t packSize = (static_cast<std::int64_t>(largestOrder) + PACK_ROWS) * g_panelColumns;
  for (int k = 0; k < w.workers; ++k) AddPiece(plan->work, &w.pack[k], packSize);
  AddPiece(plan->work, &w.sharedUpdates, s.sharedUpdateStart[s.patterns]);
  // A child's row in its parent for each of its rows (AssembleFront).
  const std::int64_t relSize = static_cast<std::int64_t>(largestOrder) + 1;
  for (int k = 0; k < w.workers; ++k) AddPiece(plan->indices, &w.rel[k], relSize);
  w.shortRows = largestOrder < g_longRowOrder;
  AddPiece(plan->indices, &w.rowAt, w.shortRows ? (static_cast<std::int64_t>(t.unknowns) + 1) / 2 : t.unknowns);
}

// Each pattern of several leaves once, as its first leaf, before any
// front: its columns into the factor, its update matrix kept for all of its
// leaves (the fronts take a copy). On the calling thread, which maps every
// position; the stacks are still empty.
void FactorSharedPatterns(Factorisation& w) {
  const FrontStructure& s = w.structure;
  for (std::int32_t p = 0; p < s.patterns && !Stopped(w); ++p) {
    if (!SharesItsPattern(s, s.patternLeaf[p])) continue;
    if (!DoFront(w, s.patternLeaf[p], w.stack[0], w.stack[0], w.sharedUpdates + s.sharedUpdateStart[p], 0,
                 w.tree.unknowns)) {
      w.notPositive.store(true, std::memory_order_relaxed);
      w.stop.store(true, std::memory_order_relaxed);
    }
  }
}

// The shared patterns, the tasks on the workers, then the fronts above them.
SparseOutcome RunFactorisation(Factorisation& w) {
  ReportProgress(w.control, 0.0f);
  FactorSharedPatterns(w);
  if (!Stopped(w)) RunOnThreads(w.workers, [&w](int worker) { RunTasks(w, worker); });
  if (!Stopped(w) && w.tree.fronts > 0) RunFronts(w, 0, TOP, 0, w.tree.fronts - 1);
  if (w.notPositive.load()) return SPARSE_NOT_POSITIVE;
  if (w.stop.load()) return SPARSE_ABANDONED;
  return SPARSE_SOLVED;
}

}  // namespace

SparseOutcome FactorFronts(const EliminationTree& t, const FrontStructure& s, const NodeRecord* nodes,
                           int threads, const SolverControl& control, double** factorOut) {
  *factorOut = nullptr;
  Factorisation w{t, s, nodes, control};
  w.threads = std::max(1, std::min(threads, SPARSE_MAX_THREADS));
  auto* subtreeWork = Take<std::int64_t>(t.fronts);
  w.owner = Take<std::int32_t>(t.fronts);
  w.stackAt = Take<std::int64_t>(t.fronts);
  double* factor = nullptr;
  double* work = nullptr;
  std::int32_t* indices = nullptr;
  SparseOutcome outcome = SPARSE_NO_MEMORY;
  if (subtreeWork != nullptr && w.owner != nullptr && w.stackAt != nullptr) {
    Schedule(w, subtreeWork);
    Release(subtreeWork);
    MemoryPlan plan;
    PlanMemory(w, &plan);
    // Everything large, before the first front, and only if it fits: the
    // rest of the process must not starve.
    if (FitsInMemory(Bytes(plan))) {
      factor = TakeAndCarve(plan.factor);
      for (std::int32_t k = 0; k < w.tasks && factor != nullptr; ++k) {
        if (w.handoffInFactor[k] >= 0) w.handoff[k] = factor + w.handoffInFactor[k];
      }
      work = TakeAndCarve(plan.work);
      indices = TakeAndCarve(plan.indices);
      if (factor != nullptr && work != nullptr && indices != nullptr) outcome = RunFactorisation(w);
    }
  }
  Release(indices);
  Release(work);
  Release(w.stackAt);
  Release(w.owner);
  Release(subtreeWork);
  if (outcome == SPARSE_SOLVED) {
    *factorOut = factor;
  } else {
    Release(factor);
  }
  return outcome;
}
