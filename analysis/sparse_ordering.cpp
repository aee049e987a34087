#include "analysis/sparse_ordering.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "analysis/solver_heap.h"

namespace {

constexpr std::int32_t FLOATING = -1;
constexpr std::int32_t UNNUMBERED = -2;

template <typename T>
T* Take(std::int64_t count) {
  return static_cast<T*>(g_solverHeap.allocate(static_cast<std::size_t>(count) * sizeof(T)));
}

std::int32_t Root(std::int32_t* parent, std::int32_t k) {
  while (parent[k] != k) {
    parent[k] = parent[parent[k]];
    k = parent[k];
  }
  return k;
}

bool IsTerminal(std::int32_t code) { return code == CELL_RED_TERMINAL || code == CELL_BLUE_TERMINAL; }

// Marks every node of a piece without terminal FLOATING, the others
// UNNUMBERED. `parent` is scratch of nodeCount entries.
std::int32_t FindFloatingPieces(const NodeRecord* nodes, std::int32_t n, std::int32_t* parent,
                                std::int32_t* position) {
  for (std::int32_t k = 0; k < n; ++k) parent[k] = k;
  for (std::int32_t k = 0; k < n; ++k) {
    for (const std::int32_t other : {nodes[k].north, nodes[k].west}) {
      if (other < 0) continue;
      const std::int32_t a = Root(parent, k);
      const std::int32_t b = Root(parent, other);
      if (a != b) parent[a < b ? b : a] = a < b ? a : b;
    }
  }
  for (std::int32_t k = 0; k < n; ++k) position[k] = FLOATING;
  for (std::int32_t k = 0; k < n; ++k) {
    const NodeRecord& node = nodes[k];
    if (IsTerminal(node.north) || IsTerminal(node.south) || IsTerminal(node.west) ||
        IsTerminal(node.east)) {
      position[Root(parent, k)] = UNNUMBERED;
    }
  }
  std::int32_t unknowns = 0;
  for (std::int32_t k = 0; k < n; ++k) {
    if (position[Root(parent, k)] == UNNUMBERED) {
      position[k] = UNNUMBERED;
      ++unknowns;
    }
  }
  return unknowns;
}

struct Box {
  std::int32_t x0, x1, y0, y1;  // half-open
};

// Fronts grow as the dissection finds them; their number is not known
// before.
struct FrontList {
  std::int32_t count = 0;
  std::int32_t capacity = 0;
  std::int32_t* first = nullptr;
  std::int32_t* size = nullptr;
  std::int32_t* subtree = nullptr;
};

bool Grow(std::int32_t** array, std::int32_t count, std::int32_t capacity) {
  auto* grown = Take<std::int32_t>(capacity);
  if (grown == nullptr) return false;
  if (*array != nullptr) {
    std::memcpy(grown, *array, static_cast<std::size_t>(count) * sizeof(std::int32_t));
    g_solverHeap.release(*array);
  }
  *array = grown;
  return true;
}

void ReleaseFronts(FrontList& list) {
  for (std::int32_t* array : {list.first, list.size, list.subtree}) {
    if (array != nullptr) g_solverHeap.release(array);
  }
  list = FrontList{};
}

struct Dissection {
  const ConductorGrid* grid;
  std::int32_t* position;
  std::int32_t* nodeAt;
  std::int32_t* columnCounts;  // scratch: conducting pixels per column of the box
  std::int32_t* rowCounts;     // and per row
  std::int32_t next = 0;     // the next position to hand out
  FrontList fronts;
  bool outOfMemory = false;
};

bool Active(const Dissection& d, std::int32_t x, std::int32_t y) {
  const std::int32_t code = d.grid->cells[static_cast<std::int64_t>(y) * d.grid->width + x];
  return code >= 0 && d.position[code] == UNNUMBERED;
}

void Number(Dissection& d, std::int32_t x, std::int32_t y) {
  const std::int32_t code = d.grid->cells[static_cast<std::int64_t>(y) * d.grid->width + x];
  d.position[code] = d.next;
  d.nodeAt[d.next] = code;
  ++d.next;
}

// The box shrunk to its conducting pixels; the count of them, in all and
// per column and row of the box (one pass for the cut to choose from).
std::int64_t Shrink(const Dissection& d, Box& box) {
  Box found{box.x1, box.x0, box.y1, box.y0};
  std::int64_t count = 0;
  std::fill(d.columnCounts + box.x0, d.columnCounts + box.x1, 0);
  std::fill(d.rowCounts + box.y0, d.rowCounts + box.y1, 0);
  for (std::int32_t y = box.y0; y < box.y1; ++y) {
    for (std::int32_t x = box.x0; x < box.x1; ++x) {
      if (!Active(d, x, y)) continue;
      ++count;
      ++d.columnCounts[x];
      ++d.rowCounts[y];
      if (x < found.x0) found.x0 = x;
      if (x + 1 > found.x1) found.x1 = x + 1;
      if (y < found.y0) found.y0 = y;
      if (y + 1 > found.y1) found.y1 = y + 1;
    }
  }
  box = found;
  return count;
}

struct Cut {
  bool vertical;     // a column of pixels, else a row
  std::int32_t line;
  std::int32_t count;  // its conducting pixels
};

// Within the middle third of one side of the shrunk box, the line with the
// fewest conducting pixels; of equal ones the nearest to the middle.
Cut BestLine(const Dissection& d, const Box& box, bool vertical) {
  const std::int32_t low = vertical ? box.x0 : box.y0;
  const std::int32_t length = vertical ? box.x1 - box.x0 : box.y1 - box.y0;
  const std::int32_t from = low + length / 3;
  const std::int32_t to = low + length - length / 3;
  const std::int32_t* counts = vertical ? d.columnCounts : d.rowCounts;
  const std::int32_t middle2 = 2 * low + length - 1;  // twice the middle line
  std::int32_t best = from;
  for (std::int32_t line = from + 1; line < to; ++line) {
    const std::int32_t c = counts[line];
    const std::int32_t b = counts[best];
    const std::int32_t distance = 2 * line > middle2 ? 2 * line - middle2 : middle2 - 2 * line;
    const std::int32_t bestDistance = 2 * best > middle2 ? 2 * best - middle2 : middle2 - 2 * best;
    if (c < b || (c == b && distance < bestDistance)) best = line;
  }
  return {vertical, best, counts[best]};
}

// The better of the best column and the best row: along lanes and between
// holes the short way across can cost more pixels than the long way. Of
// equal ones, the cut across the longer side, which keeps boxes square.
Cut ChooseCut(const Dissection& d, const Box& box) {
  const bool longer = box.x1 - box.x0 >= box.y1 - box.y0;
  const Cut across = BestLine(d, box, longer);
  const std::int32_t shorter = longer ? box.y1 - box.y0 : box.x1 - box.x0;
  if (shorter < 3) return across;  // no middle third to choose from
  const Cut along = BestLine(d, box, !longer);
  return along.count < across.count ? along : across;
}

std::int32_t AddFront(Dissection& d, std::int32_t first, std::int32_t size, std::int32_t subtree) {
  FrontList& f = d.fronts;
  if (f.count == f.capacity) {
    const std::int32_t capacity = f.capacity == 0 ? 1024 : f.capacity * 2;
    if (!Grow(&f.first, f.count, capacity) || !Grow(&f.size, f.count, capacity) ||
        !Grow(&f.subtree, f.count, capacity)) {
      d.outOfMemory = true;
      return -1;
    }
    f.capacity = capacity;
  }
  f.first[f.count] = first;
  f.size[f.count] = size;
  f.subtree[f.count] = subtree;
  return f.count++;
}

// Numbers the conducting pixels of `box`, separator after both halves;
// returns the number of fronts added (0 when the box holds none).
std::int32_t Dissect(Dissection& d, Box box) {
  const std::int64_t count = Shrink(d, box);
  if (count == 0 || d.outOfMemory) return 0;
  if (count <= LEAF_UNKNOWNS) {
    const std::int32_t first = d.next;
    for (std::int32_t y = box.y0; y < box.y1; ++y) {
      for (std::int32_t x = box.x0; x < box.x1; ++x) {
        if (Active(d, x, y)) Number(d, x, y);
      }
    }
    return AddFront(d, first, d.next - first, 1) < 0 ? 0 : 1;
  }
  const Cut cut = ChooseCut(d, box);
  const bool vertical = cut.vertical;
  const std::int32_t line = cut.line;
  const Box low = vertical ? Box{box.x0, line, box.y0, box.y1} : Box{box.x0, box.x1, box.y0, line};
  const Box high = vertical ? Box{line + 1, box.x1, box.y0, box.y1} : Box{box.x0, box.x1, line + 1, box.y1};
  std::int32_t below = Dissect(d, low);
  below += Dissect(d, high);
  if (d.outOfMemory) return 0;
  const std::int32_t first = d.next;
  if (vertical) {
    for (std::int32_t y = box.y0; y < box.y1; ++y) {
      if (Active(d, line, y)) Number(d, line, y);
    }
  } else {
    for (std::int32_t x = box.x0; x < box.x1; ++x) {
      if (Active(d, x, line)) Number(d, x, line);
    }
  }
  return AddFront(d, first, d.next - first, below + 1) < 0 ? 0 : below + 1;
}

}  // namespace

void ReleaseEliminationTree(EliminationTree* tree) {
  for (std::int32_t* array : {tree->subtree, tree->size, tree->first, tree->nodeAt, tree->position}) {
    if (array != nullptr) g_solverHeap.release(array);
  }
  *tree = EliminationTree{};
}

bool OrderByNestedDissection(const ConductorGrid* grid, const NodeRecord* nodes,
                             std::int32_t nodeCount, EliminationTree* tree) {
  *tree = EliminationTree{};
  tree->position = Take<std::int32_t>(nodeCount);
  auto* scratch = Take<std::int32_t>(nodeCount);
  if (tree->position == nullptr || scratch == nullptr) {
    if (scratch != nullptr) g_solverHeap.release(scratch);
    ReleaseEliminationTree(tree);
    return false;
  }
  tree->unknowns = FindFloatingPieces(nodes, nodeCount, scratch, tree->position);
  g_solverHeap.release(scratch);

  tree->nodeAt = Take<std::int32_t>(tree->unknowns > 0 ? tree->unknowns : 1);
  auto* lineCounts = Take<std::int32_t>(static_cast<std::int64_t>(grid->width) + grid->height);
  if (tree->nodeAt == nullptr || lineCounts == nullptr) {
    if (lineCounts != nullptr) g_solverHeap.release(lineCounts);
    ReleaseEliminationTree(tree);
    return false;
  }
  Dissection d{grid, tree->position, tree->nodeAt, lineCounts, lineCounts + grid->width, 0, FrontList{}, false};
  Dissect(d, Box{0, grid->width, 0, grid->height});
  g_solverHeap.release(lineCounts);
  if (d.outOfMemory) {
    ReleaseFronts(d.fronts);
    ReleaseEliminationTree(tree);
    return false;
  }
  tree->fronts = d.fronts.count;
  tree->first = d.fronts.first;
  tree->size = d.fronts.size;
  tree->subtree = d.fronts.subtree;
  return true;
}
