#include "bench/kernel_peak.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "analysis/sparse/front_kernels.h"
#include "analysis/vector_width.h"

KernelRate TimeUpdateTrailing(std::int32_t order, std::int32_t panel, std::int32_t runs) {
  KernelRate rate;
  rate.order = order;
  rate.panel = panel;
  rate.vectorWidth = VectorWidthInUse();
  const std::int64_t ld = FrontLeading(order);
  // Diagonally dominant, so the panel's pivots are positive; every entry
  // (above the diagonal and the spare rows too) holds a number, as the
  // kernels require.
  std::vector<double> front(static_cast<std::size_t>(FrontSize(order)));
  for (std::int32_t j = 0; j < order; ++j) {
    double* column = FrontColumn(front.data(), ld, j);
    for (std::int64_t i = FirstStoredRow(j); i < ld; ++i) column[i] = i == j ? order : 1.0 / (1.0 + std::abs(i - j));
  }
  if (!FactorColumns(front.data(), ld, order, 0, panel)) return rate;
  std::vector<double> pack(static_cast<std::size_t>(order - panel + PACK_ROWS) * panel);
  PackPanel(front.data(), ld, order, 0, panel, pack.data());
  // Entry (i, j), i >= j >= panel, takes a product and a difference per pivot.
  const double trailing = static_cast<double>(order - panel) * (order - panel + 1) / 2.0;
  const double flops = 2.0 * panel * trailing;
  std::vector<double> perSecond;
  for (std::int32_t run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    UpdateTrailing(front.data(), ld, order, 0, panel, order, pack.data(), 0, 1);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    perSecond.push_back(flops / seconds);
  }
  std::sort(perSecond.begin(), perSecond.end());
  rate.ok = !perSecond.empty();
  rate.runs = runs;
  if (rate.ok) {
    rate.bestFlopsPerSecond = perSecond.back();
    rate.medianFlopsPerSecond = perSecond[perSecond.size() / 2];
  }
  return rate;
}
