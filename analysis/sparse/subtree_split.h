// Work for several threads: independent subtrees of the elimination tree,
// taken in turn by the threads from a shared counter.
#pragma once
#include <algorithm>
#include <cstdint>
#include <system_error>
#include <thread>

#include "analysis/sparse/nested_dissection.h"

// The most threads the sparse engine uses, and the subtrees it cuts per
// thread, so that subtrees of unequal work even out.
constexpr int SPARSE_MAX_THREADS = 64;
constexpr int TASKS_PER_THREAD = 4;

// work(0) on the calling thread and work(1) .. work(threads - 1) on threads
// of their own, then waits for all. A thread that cannot start leaves its
// share to the others: work must take its subtrees from a shared counter.
template <typename Work>
void RunOnThreads(int threads, Work work) {
  std::thread helpers[SPARSE_MAX_THREADS];
  for (int k = 1; k < threads && k < SPARSE_MAX_THREADS; ++k) {
    try {
      helpers[k] = std::thread(work, k);
    } catch (const std::system_error&) {
      break;
    }
  }
  work(0);
  for (std::thread& helper : helpers) {
    if (helper.joinable()) helper.join();
  }
}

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
