// The elimination order of the sparse engine, in the order of its steps.
// The factorisation (multifrontal.cpp) and the solves (sparse_solves.cpp)
// rely on rule 9.
//
//  1. Pieces that touch no terminal are set aside: their nodes are
//     FLOATING (position -1) and never enter the system, which would be
//     singular with them. Every other node is an unknown.
//  2. A region is the set of pixels whose coordinates lie in a half-open
//     range in each of four directions: x, y, u = x + y and
//     v = x - y + height - 1. Lines of constant x and y are columns and
//     rows; lines of constant u and v are diagonal staircases. A pixel's
//     four neighbours differ from it by one in u and in v, and by at most
//     one in x and y, so a line of any direction separates: no pixel on one
//     side of it neighbours a pixel on the other. A region is first shrunk
//     to the ranges its conducting pixels span, in a pass that also counts
//     them per line of each direction.
//  3. The cut in one direction: of the lines that leave at least 3/10 of
//     the region's conducting pixels (rounded down) on each side, the one
//     with the fewest conducting pixels; of equal ones the most balanced,
//     whose smaller side holds the most.
//  4. When no line of a direction leaves 3/10 on each side, that
//     direction offers the first line at which half the region's pixels
//     are passed.
//  5. Between the four directions the fewest conducting pixels wins; of
//     equal ones the first of u, v, x, y: diagonals before columns and rows.
//  6. A region of at most LEAF_UNKNOWNS conducting pixels is a leaf front,
//     its pixels numbered row by row. A larger one numbers its lower side
//     (the lines before the cut), then its upper side, then the cut's
//     conducting pixels: the separator, a front of its own (with no
//     unknowns if the cut met no conducting pixel), whose children are the
//     fronts the two sides made last (at most two; a side without
//     conducting pixels makes none).
//  7. Fronts are recorded in postorder, each after its subtree: the
//     subtree of front f is (f - subtree[f], f].
//  8. Threads: a region of at least SHARED_REGION_PIXELS conducting pixels
//     with more than one thread left hands its lower side to another
//     thread. The lower side's positions start where they would on one
//     thread, the upper side's after the lower side's count of pixels, and
//     their fronts are joined lower first: the order is the same on any
//     number of threads. The sides touch disjoint pixels, positions and
//     fronts; each thread counts lines in sets of its own.
//  9. So every subtree's unknowns are consecutive positions ending at its
//     root's last: a region's positions are handed out in one stretch, its
//     sides' first and its separator's last. And by rule 2 an unknown is
//     coupled only to unknowns of its own front's subtree and of that
//     front's ancestors, which lie above the subtree's positions.
#include "analysis/sparse/nested_dissection.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "analysis/solver_heap.h"
#include "analysis/sparse/worker_threads.h"

namespace {

constexpr std::int32_t FLOATING = -1;
constexpr std::int32_t UNNUMBERED = -2;
constexpr std::int32_t QUEUED = -3;  // a piece with a terminal reaches it; its run is still to walk

bool IsTerminal(std::int32_t code) { return code == CELL_RED_TERMINAL || code == CELL_BLUE_TERMINAL; }

// The pixels of the unknowns, a bit each, row by row: the regions' scans
// meet a row's runs of them a word at a time. The bits are set before the
// dissection and only read in it: a region holds no pixel that another
// region numbers, nor its ancestors' cut lines, and numbers each of its
// own once, so a pixel's bit never needs clearing when it is numbered
// (and the threads share the bits without writing them).
struct UnknownPixels {
  std::uint64_t* words;
  std::int64_t wordsPerRow;
};

// Marks every node of a piece without terminal FLOATING, the others
// UNNUMBERED, and sets the unknowns' bits (clearing the rest); returns the
// number of unknowns. It spreads from the nodes next to a terminal a run
// at a time: a row's run of conducting pixels is consecutive nodes, walked
// west to east and marked at once, and of the nodes above and below it
// only those that start a run of their own there are queued. So the node
// table is read mostly in its order (a search node by node wanders
// through it). `stack` is scratch of nodeCount entries: a node enters it
// once at most, marked QUEUED.
std::int32_t FindFloatingPieces(const ConductorGrid* grid, const NodeRecord* nodes, std::int32_t n,
                                std::int32_t* stack, std::int32_t* position, const UnknownPixels& unknowns) {
  std::fill(position, position + n, FLOATING);
  std::fill(unknowns.words, unknowns.words + unknowns.wordsPerRow * grid->height, 0);
  std::int32_t top = 0;
  for (std::int32_t k = 0; k < n; ++k) {
    const NodeRecord& node = nodes[k];
    if (IsTerminal(node.north) || IsTerminal(node.south) || IsTerminal(node.west) || IsTerminal(node.east)) {
      position[k] = QUEUED;
      stack[top++] = k;
    }
  }
  std::int32_t count = 0;
  while (top > 0) {
    std::int32_t k = stack[--top];
    if (position[k] == UNNUMBERED) continue;  // its run was walked from another of its nodes
    while (nodes[k].west >= 0) k = nodes[k].west;
    std::uint64_t* row = unknowns.words + static_cast<std::int64_t>(nodes[k].y) * unknowns.wordsPerRow;
    // The last node's neighbours above and below: a node right after one
    // of them is its neighbour in the same run.
    std::int32_t after[2] = {-1, -1};
    for (; k >= 0; k = nodes[k].east) {
      const NodeRecord& node = nodes[k];
      position[k] = UNNUMBERED;
      row[node.x >> 6] |= std::uint64_t{1} << (node.x & 63);
      ++count;
      const std::int32_t beside[2] = {node.north, node.south};
      for (int i = 0; i < 2; ++i) {
        const std::int32_t q = beside[i];
        if (q >= 0 && q != after[i] && position[q] == FLOATING) {
          position[q] = QUEUED;
          stack[top++] = q;
        }
        after[i] = q >= 0 ? q + 1 : -1;
      }
    }
  }
  return count;
}

// A region of the picture (rule 2): per direction, the half-open range of
// its lines.
constexpr int DIRECTIONS = 4;
enum Direction { DIRECTION_X, DIRECTION_Y, DIRECTION_U, DIRECTION_V };

struct Region {
  std::int32_t low[DIRECTIONS];
  std::int32_t high[DIRECTIONS];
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
  if (*array != nullptr) std::memcpy(grown, *array, static_cast<std::size_t>(count) * sizeof(std::int32_t));
  Release(*array);
  *array = grown;
  return true;
}

void ReleaseFronts(FrontList& list) {
  Release(list.first);
  Release(list.size);
  Release(list.subtree);
  list = FrontList{};
}

// Conducting pixels per line of each direction, over a region's ranges and
// one spare entry after them (where Shrink's differences end).
struct LineCounts {
  std::int32_t* of[DIRECTIONS];
};

// A region's sides are at most 7/10 of its pixels and one more (rule 3) or
// half of them (rule 4), so below 2^31 pixels a region 55 levels down is
// a leaf: that many sets of line counts, one per level, suffice a thread.
// A picture whose sets would take more than the room given gets fewer; its
// regions at the last level count both sides by scanning them.
constexpr int LEVELS = 56;

struct Dissection {
  const ConductorGrid* grid;
  std::int32_t* position;
  std::int32_t* nodeAt;
  LineCounts* levels;  // this thread's sets: a region's counts are in its level's
  int levelCount;
  std::int32_t next = 0;                 // the next position to hand out
  FrontList fronts;
  bool outOfMemory = false;
  UnknownPixels unknowns = {};
};

const std::uint64_t* UnknownRow(const Dissection& d, std::int32_t y) {
  return d.unknowns.words + static_cast<std::int64_t>(y) * d.unknowns.wordsPerRow;
}

// The first x from `x` on, before `to`, whose bit in `row` is `value`; `to`
// if there is none.
std::int32_t NextWith(const std::uint64_t* row, std::int32_t x, std::int32_t to, bool value) {
  while (x < to) {
    std::uint64_t word = row[x >> 6];
    if (!value) word = ~word;
    word &= ~std::uint64_t{0} << (x & 63);
    if (word != 0) return std::min(to, (x & ~63) + __builtin_ctzll(word));
    x = (x & ~63) + 64;
  }
  return to;
}

void Number(Dissection& d, std::int32_t x, std::int32_t y) {
  const std::int32_t code = d.grid->cells[static_cast<std::int64_t>(y) * d.grid->width + x];
  d.position[code] = d.next;
  d.nodeAt[d.next] = code;
  ++d.next;
}

// Along row y, v = x + VShift(d, y).
std::int32_t VShift(const Dissection& d, std::int32_t y) { return d.grid->height - 1 - y; }

// Row y's pixels within the region: x from *from to *to - 1.
void RowSpan(const Dissection& d, const Region& r, std::int32_t y, std::int32_t* from, std::int32_t* to) {
  const std::int32_t shift = VShift(d, y);
  *from = std::max({r.low[DIRECTION_X], r.low[DIRECTION_U] - y, r.low[DIRECTION_V] - shift});
  *to = std::min({r.high[DIRECTION_X], r.high[DIRECTION_U] - y, r.high[DIRECTION_V] - shift});
}

// The region shrunk to its conducting pixels; the count of them, in all and
// per line of each direction (one pass for the cut to choose from). A row's
// runs of conducting pixels are added to the columns and diagonals as
// differences, summed once at the end: a run costs its ends alone.
std::int64_t Shrink(const Dissection& d, const LineCounts& c, Region& r) {
  Region found;
  for (int k = 0; k < DIRECTIONS; ++k) {
    std::fill(c.of[k] + r.low[k], c.of[k] + r.high[k] + 1, 0);
    found.low[k] = r.high[k];
    found.high[k] = r.low[k];
  }
  std::int64_t count = 0;
  std::int32_t* perU = c.of[DIRECTION_U];
  std::int32_t* perV = c.of[DIRECTION_V];
  std::int32_t* perX = c.of[DIRECTION_X];
  for (std::int32_t y = r.low[DIRECTION_Y]; y < r.high[DIRECTION_Y]; ++y) {
    const std::int32_t shift = VShift(d, y);
    std::int32_t from, to;
    RowSpan(d, r, y, &from, &to);
    std::int32_t first = to, last = from - 1, inRow = 0;
    const std::uint64_t* row = UnknownRow(d, y);
    for (std::int32_t start = NextWith(row, from, to, true); start < to;) {
      // The run start .. x.
      const std::int32_t end = NextWith(row, start, to, false);
      const std::int32_t x = end - 1;
      if (inRow == 0) first = start;
      last = x;
      inRow += x + 1 - start;
      ++perX[start];
      --perX[x + 1];
      ++perU[start + y];
      --perU[x + 1 + y];
      ++perV[start + shift];
      --perV[x + 1 + shift];
      start = NextWith(row, end, to, true);
    }
    if (inRow == 0) continue;
    count += inRow;
    c.of[DIRECTION_Y][y] = inRow;
    const std::int32_t lows[DIRECTIONS] = {first, y, first + y, first + shift};
    const std::int32_t highs[DIRECTIONS] = {last, y, last + y, last + shift};
    for (int k = 0; k < DIRECTIONS; ++k) {
      found.low[k] = std::min(found.low[k], lows[k]);
      found.high[k] = std::max(found.high[k], highs[k] + 1);
    }
  }
  for (const int k : {DIRECTION_X, DIRECTION_U, DIRECTION_V}) {
    std::int32_t sum = 0;
    for (std::int32_t line = r.low[k]; line <= r.high[k]; ++line) {
      sum += c.of[k][line];
      c.of[k][line] = sum;
    }
  }
  r = found;
  return count;
}

struct Cut {
  Direction direction;
  std::int32_t line;
  std::int32_t count;   // its conducting pixels
  std::int64_t before;  // the region's conducting pixels on its lower side
};

// Of the lines in one direction that leave at least 3/10 of the region's
// `count` conducting pixels on each side, the one with the fewest; of equal
// ones the one whose smaller side is largest. If no line leaves both sides
// that much, the line at which half the pixels are passed. (Balancing the
// halves by pixels rather than by extent keeps a cut from slicing off a
// thin corner: a block's factorisation takes about a sixth fewer
// multiplications.)
Cut BestLine(const LineCounts& lines, const Region& r, Direction direction, std::int64_t count) {
  const std::int32_t* counts = lines.of[direction];
  const std::int64_t least = count * 3 / 10;
  const std::int32_t end = r.high[direction];
  // The lines whose lower side holds less than `least` come first, and the
  // ones whose upper side does last: the sides only grow and shrink.
  std::int32_t line = r.low[direction];
  std::int64_t before = 0;  // pixels on the lines ahead of `line`
  while (line < end && before < least) before += counts[line++];
  Cut best{direction, -1, 0, 0};
  std::int64_t bestSmaller = 0;
  for (; line < end; ++line) {
    const std::int32_t c = counts[line];
    const std::int64_t after = count - before - c;
    if (after < least) break;
    const std::int64_t smaller = std::min(before, after);
    if (best.line < 0 || c < best.count || (c == best.count && smaller > bestSmaller)) {
      best = {direction, line, c, before};
      bestSmaller = smaller;
    }
    before += c;
  }
  if (best.line >= 0) return best;
  before = 0;
  for (line = r.low[direction]; 2 * (before + counts[line]) < count; ++line) before += counts[line];
  return {direction, line, counts[line], before};
}

// The line with the fewest conducting pixels of the four directions; of
// equal ones a diagonal: a region bounded by diagonals holds more pixels
// for the same border, so the cuts below it come out shorter (a block's
// factor is about a third smaller than with rows and columns alone).
Cut ChooseCut(const LineCounts& lines, const Region& r, std::int64_t count) {
  static const Direction preferred[DIRECTIONS] = {DIRECTION_U, DIRECTION_V, DIRECTION_X, DIRECTION_Y};
  Cut best = BestLine(lines, r, preferred[0], count);
  for (int k = 1; k < DIRECTIONS; ++k) {
    const Cut cut = BestLine(lines, r, preferred[k], count);
    if (cut.count < best.count) best = cut;
  }
  return best;
}

// Room for `needed` fronts in d's list; false (and d out of memory) if
// there is none.
bool ReserveFronts(Dissection& d, std::int32_t needed) {
  FrontList& f = d.fronts;
  if (needed <= f.capacity) return true;
  const std::int32_t capacity = std::max(needed, f.capacity == 0 ? 1024 : f.capacity * 2);
  if (!Grow(&f.first, f.count, capacity) || !Grow(&f.size, f.count, capacity) ||
      !Grow(&f.subtree, f.count, capacity)) {
    d.outOfMemory = true;
    return false;
  }
  f.capacity = capacity;
  return true;
}

std::int32_t AddFront(Dissection& d, std::int32_t first, std::int32_t size, std::int32_t subtree) {
  FrontList& f = d.fronts;
  if (!ReserveFronts(d, f.count + 1)) return -1;
  f.first[f.count] = first;
  f.size[f.count] = size;
  f.subtree[f.count] = subtree;
  return f.count++;
}

// Numbers the conducting pixels of row y within the region, left to right.
void NumberRow(Dissection& d, const Region& r, std::int32_t y) {
  std::int32_t from, to;
  RowSpan(d, r, y, &from, &to);
  const std::uint64_t* row = UnknownRow(d, y);
  for (std::int32_t start = NextWith(row, from, to, true); start < to;) {
    const std::int32_t end = NextWith(row, start, to, false);
    for (std::int32_t x = start; x < end; ++x) Number(d, x, y);
    start = NextWith(row, end, to, true);
  }
}

// Calls visit(x, y) for each conducting pixel of the cut line within the
// region, row by row and left to right.
template <typename Visit>
void ForSeparatorPixels(const Dissection& d, const Region& r, const Cut& cut, Visit visit) {
  const bool row = cut.direction == DIRECTION_Y;
  const std::int32_t yEnd = row ? cut.line + 1 : r.high[DIRECTION_Y];
  for (std::int32_t y = row ? cut.line : r.low[DIRECTION_Y]; y < yEnd; ++y) {
    std::int32_t from, to;
    RowSpan(d, r, y, &from, &to);
    if (!row) {
      // Every other line meets a row in one pixel at most.
      const std::int32_t x = cut.line - (cut.direction == DIRECTION_X   ? 0
                                         : cut.direction == DIRECTION_U ? y
                                                                         : VShift(d, y));
      if (x < from || x >= to) continue;
      from = x;
      to = x + 1;
    }
    const std::uint64_t* bits = UnknownRow(d, y);
    for (std::int32_t x = NextWith(bits, from, to, true); x < to; x = NextWith(bits, x + 1, to, true)) visit(x, y);
  }
}

// Numbers the conducting pixels of the cut line within the region.
void NumberSeparator(Dissection& d, const Region& r, const Cut& cut) {
  ForSeparatorPixels(d, r, cut, [&d](std::int32_t x, std::int32_t y) { Number(d, x, y); });
}

Region Below(Region r, const Cut& cut) {
  r.high[cut.direction] = cut.line;
  return r;
}

Region Above(Region r, const Cut& cut) {
  r.low[cut.direction] = cut.line + 1;
  return r;
}

// The separator's pixels taken off the lines of the other three
// directions in `lines`, which count the region r it cuts.
void CountOffSeparator(const Dissection& d, const LineCounts& lines, const Region& r, const Cut& cut) {
  ForSeparatorPixels(d, r, cut, [&](std::int32_t x, std::int32_t y) {
    const std::int32_t at[DIRECTIONS] = {x, y, x + y, x + VShift(d, y)};
    for (int k = 0; k < DIRECTIONS; ++k) {
      if (k != cut.direction) --lines.of[k][at[k]];
    }
  });
}

// The side `side` of region r (its ranges as Below or Above give them) from
// the counts of r in `lines` and of r's other side in `other`: r's less the
// other side's and the separator's, in place, and shrunk as Shrink would
// to the lines that hold any. The cut's own direction needs no change: the
// side's lines of it hold only the side's pixels.
void CountBySubtraction(const Dissection& d, const LineCounts& lines, const LineCounts& other, const Region& r,
                        const Cut& cut, Region& side) {
  CountOffSeparator(d, lines, r, cut);
  for (int k = 0; k < DIRECTIONS; ++k) {
    std::int32_t* counts = lines.of[k];
    if (k != cut.direction) {
      const std::int32_t* taken = other.of[k];
      for (std::int32_t line = side.low[k]; line < side.high[k]; ++line) counts[line] -= taken[line];
    }
    std::int32_t low = side.low[k], high = side.high[k];
    while (low < high && counts[low] == 0) ++low;
    while (high > low && counts[high - 1] == 0) --high;
    side.low[k] = low;
    side.high[k] = high;
  }
}

std::int32_t DissectShrunk(Dissection& d, const Region& r, std::int64_t count, int level);

// The region counted by a scan into its level's set, then dissected.
std::int32_t Dissect(Dissection& d, Region r, int level) {
  const std::int64_t count = Shrink(d, d.levels[level], r);
  return DissectShrunk(d, r, count, level);
}

// Numbers the conducting pixels of the region, shrunk to its `count` of
// them with their line counts in d.levels[level], separator after both
// halves; returns the number of fronts added (0 when it holds none). The
// smaller side is counted by a scan into the next level's set, the larger
// one by subtraction in this level's (a row's runs cost more than a line's
// count); the sets are then swapped if need be so that the lower side,
// numbered first, is the one in the next level's set: the upper side's
// counts stay untouched beneath it. At the last level each side is
// scanned in turn into this level's set.
std::int32_t DissectShrunk(Dissection& d, const Region& r, std::int64_t count, int level) {
  if (count == 0 || d.outOfMemory) return 0;
  const std::int32_t first = d.next;
  if (count <= LEAF_UNKNOWNS) {
    for (std::int32_t y = r.low[DIRECTION_Y]; y < r.high[DIRECTION_Y]; ++y) NumberRow(d, r, y);
    return AddFront(d, first, d.next - first, 1) < 0 ? 0 : 1;
  }
  LineCounts* sets = d.levels;
  const Cut cut = ChooseCut(sets[level], r, count);
  const std::int64_t after = count - cut.before - cut.count;
  Region lower = Below(r, cut);
  Region upper = Above(r, cut);
  std::int32_t below = 0;
  if (level + 1 == d.levelCount) {
    below = Dissect(d, lower, level);
    below += Dissect(d, upper, level);
  } else {
    if (cut.before <= after) {
      Shrink(d, sets[level + 1], lower);
      CountBySubtraction(d, sets[level], sets[level + 1], r, cut, upper);
    } else {
      Shrink(d, sets[level + 1], upper);
      CountBySubtraction(d, sets[level], sets[level + 1], r, cut, lower);
      std::swap(sets[level], sets[level + 1]);
    }
    below = DissectShrunk(d, lower, cut.before, level + 1);
    below += DissectShrunk(d, upper, after, level);
  }
  if (d.outOfMemory) return 0;
  const std::int32_t separator = d.next;
  NumberSeparator(d, r, cut);
  return AddFront(d, separator, d.next - separator, below + 1) < 0 ? 0 : below + 1;
}

// Line counts for every thread of the ordering: levelCount sets a thread,
// one set after another in `block`.
struct LinePool {
  std::int32_t* block;
  LineCounts* levels;
  int levelCount;
};

// The sets of every thread, each direction's lines followed by one spare
// entry (Shrink).
LinePool OpenLinePool(const ConductorGrid* grid, int threads, std::int64_t bytes) {
  const std::int64_t width = grid->width, height = grid->height;
  const std::int64_t diagonals = width + height - 1;
  const std::int64_t perSet = width + height + 2 * diagonals + DIRECTIONS;
  const std::int64_t fit = bytes / (perSet * static_cast<std::int64_t>(sizeof(std::int32_t)));
  const int levelCount = static_cast<int>(std::clamp<std::int64_t>(fit, 1, LEVELS));
  LinePool pool{Take<std::int32_t>(threads * levelCount * perSet), Take<LineCounts>(threads * levelCount),
                levelCount};
  if (pool.block == nullptr || pool.levels == nullptr) return pool;
  for (std::int64_t set = 0; set < threads * levelCount; ++set) {
    std::int32_t* at = pool.block + set * perSet;
    pool.levels[set] = {{at, at + width + 1, at + width + height + 2, at + width + height + diagonals + 3}};
  }
  return pool;
}

void ReleaseLinePool(LinePool& pool) {
  Release(pool.levels);
  Release(pool.block);
}

// Appends the fronts of `part` to d's and releases part's list.
void TakeFronts(Dissection& d, Dissection& part) {
  FrontList& f = d.fronts;
  d.outOfMemory = d.outOfMemory || part.outOfMemory;
  if (!d.outOfMemory && ReserveFronts(d, f.count + part.fronts.count)) {
    const std::size_t bytes = static_cast<std::size_t>(part.fronts.count) * sizeof(std::int32_t);
    if (bytes > 0) {
      std::memcpy(f.first + f.count, part.fronts.first, bytes);
      std::memcpy(f.size + f.count, part.fronts.size, bytes);
      std::memcpy(f.subtree + f.count, part.fronts.subtree, bytes);
    }
    f.count += part.fronts.count;
  }
  ReleaseFronts(part.fronts);
}

// Below this many pixels a region is quicker done than a thread started.
constexpr std::int64_t SHARED_REGION_PIXELS = 20000;

// Dissect on up to `threads` threads, the calling one among them, with the
// line counts of threads first .. first + threads - 1 (rule 8). Each side of a
// large region is numbered by a Dissection of its own, the upper side's
// positions starting after the lower side's pixels; their fronts are
// joined in order afterwards.
std::int32_t DissectOnThreads(Dissection& d, Region r, const LinePool& pool, int first, int threads) {
  d.levels = pool.levels + first * pool.levelCount;
  d.levelCount = pool.levelCount;
  if (threads < 2) return Dissect(d, r, 0);
  Region shrunk = r;
  const std::int64_t count = Shrink(d, d.levels[0], shrunk);
  if (count < SHARED_REGION_PIXELS) return DissectShrunk(d, shrunk, count, 0);
  const Cut cut = ChooseCut(d.levels[0], shrunk, count);
  const int lowerThreads = threads / 2;
  Dissection lower{d.grid, d.position, d.nodeAt, nullptr, 0, d.next, FrontList{}, false, d.unknowns};
  Dissection upper = lower;
  upper.next = static_cast<std::int32_t>(d.next + cut.before);
  RunOnThreads(2, [&](int side) {
    if (side == 0) {
      DissectOnThreads(upper, Above(shrunk, cut), pool, first + lowerThreads, threads - lowerThreads);
    } else {
      DissectOnThreads(lower, Below(shrunk, cut), pool, first, lowerThreads);
    }
  });
  const std::int32_t below = lower.fronts.count + upper.fronts.count;
  TakeFronts(d, lower);
  TakeFronts(d, upper);
  if (d.outOfMemory) return 0;
  d.next = upper.next;
  const std::int32_t separator = d.next;
  NumberSeparator(d, shrunk, cut);
  return AddFront(d, separator, d.next - separator, below + 1) < 0 ? 0 : below + 1;
}

}  // namespace

void ReleaseEliminationTree(EliminationTree* tree) {
  Release(tree->subtree);
  Release(tree->size);
  Release(tree->first);
  Release(tree->nodeAt);
  Release(tree->position);
  *tree = EliminationTree{};
}

bool OrderByNestedDissection(const ConductorGrid* grid, const NodeRecord* nodes, std::int32_t nodeCount,
                             int threads, EliminationTree* tree, std::int64_t lineCountBytes) {
  *tree = EliminationTree{};
  threads = std::max(1, threads);
  tree->position = Take<std::int32_t>(nodeCount);
  auto* scratch = Take<std::int32_t>(nodeCount);
  const std::int64_t wordsPerRow = (static_cast<std::int64_t>(grid->width) + 63) / 64;
  UnknownPixels unknowns{Take<std::uint64_t>(wordsPerRow * grid->height), wordsPerRow};
  if (tree->position == nullptr || scratch == nullptr || unknowns.words == nullptr) {
    Release(unknowns.words);
    Release(scratch);
    ReleaseEliminationTree(tree);
    return false;
  }
  tree->unknowns = FindFloatingPieces(grid, nodes, nodeCount, scratch, tree->position, unknowns);
  Release(scratch);

  tree->nodeAt = Take<std::int32_t>(tree->unknowns);
  LinePool pool = OpenLinePool(grid, threads, lineCountBytes);
  if (tree->nodeAt == nullptr || pool.block == nullptr || pool.levels == nullptr) {
    Release(unknowns.words);
    ReleaseLinePool(pool);
    ReleaseEliminationTree(tree);
    return false;
  }
  Dissection d{grid, tree->position, tree->nodeAt, nullptr, 0, 0, FrontList{}, false, unknowns};
  const auto diagonals = static_cast<std::int32_t>(static_cast<std::int64_t>(grid->width) + grid->height - 1);
  Region whole{{0, 0, 0, 0}, {grid->width, grid->height, diagonals, diagonals}};
  DissectOnThreads(d, whole, pool, 0, threads);
  Release(unknowns.words);
  ReleaseLinePool(pool);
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
