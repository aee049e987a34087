// Work for several threads: independent subtrees of the elimination tree,
// taken in turn by the threads from a shared counter.
#pragma once
#include <algorithm>
#include <cstdint>

#include "analysis/sparse/nested_dissection.h"
#include "analysis/sparse/worker_threads.h"

// The subtrees cut per thread, so that subtrees of unequal work even out.
// The threads run them through RunOnThreads (worker_threads.h).
constexpr int TASKS_PER_THREAD = 4;

// Starting from the whole tree, splits the heaviest subtree into its
// children until there are `most` subtrees or none can be split. Writes
// their roots, heaviest first, and returns how many; `weight(root)` is the
// work of the subtree under `root`.
template <typename Weight>
std::int32_t SplitSubtrees(const EliminationTree& t, std::int32_t most, Weight weight, std::int32_t* roots) {
  if (most <= 1 || t.fronts == 0) return 0;
  std::int32_t count = 1;
  roots[0] = t.fronts - 1;
  while (count < most) {
    std::int32_t heaviest = -1;
    for (std::int32_t i = 0; i < count; ++i) {
      if (t.subtree[roots[i]] > 1 && (heaviest < 0 || weight(roots[i]) > weight(roots[heaviest]))) heaviest = i;
    }
    if (heaviest < 0) break;
    // Children of f: f - 1, then f - 1 - subtree[f - 1], ... within f's range.
    const std::int32_t f = roots[heaviest];
    std::int32_t children = 0;
    for (std::int32_t c = f - 1; c > f - t.subtree[f]; c -= t.subtree[c]) ++children;
    if (count - 1 + children > most) break;
    roots[heaviest] = roots[--count];
    for (std::int32_t c = f - 1; c > f - t.subtree[f]; c -= t.subtree[c]) roots[count++] = c;
    std::reverse(roots + count - children, roots + count);  // lower-numbered child first
  }
  std::sort(roots, roots + count, [&](std::int32_t a, std::int32_t b) {
    return weight(a) != weight(b) ? weight(a) > weight(b) : a < b;
  });
  return count;
}
