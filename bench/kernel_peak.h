// The rate of the sparse engine's dense update kernel on a large front, one
// thread: what the factorisation could reach if every front were large, the
// yardstick for its measured rate.
#pragma once
#include <cstdint>

struct KernelRate {
  bool ok = false;
  std::int32_t order = 0;
  std::int32_t panel = 0;
  std::int32_t vectorWidth = 0;  // doubles per instruction
  std::int32_t runs = 0;
  double bestFlopsPerSecond = 0.0;
  double medianFlopsPerSecond = 0.0;
};

// Times UpdateTrailing after a panel of `panel` columns over the whole
// trailing triangle of a front of `order`, `runs` times.
KernelRate TimeUpdateTrailing(std::int32_t order, std::int32_t panel, std::int32_t runs);
