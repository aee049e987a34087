#include "bench/band_solver.h"

#include <lapacke.h>

#include <new>

std::vector<double> SolveBanded(const PeerSystem& s) {
  const lapack_int n = s.size;
  const lapack_int kl = s.bandwidth;
  const lapack_int ku = s.bandwidth;
  // dgbsv needs kl extra rows above the band for the fill-in of row exchanges.
  const lapack_int ldab = 2 * kl + ku + 1;
  std::vector<double> band;
  std::vector<lapack_int> pivots;
  std::vector<double> x(s.rightHandSide);
  try {
    band.assign(static_cast<std::size_t>(ldab) * n, 0.0);
    pivots.resize(n);
  } catch (const std::bad_alloc&) {
    return {};
  }
  // Column-major band storage: A(i, j) lives at band[kl + ku + i - j + j * ldab].
  auto at = [&](lapack_int i, lapack_int j) -> double& {
    return band[static_cast<std::size_t>(kl + ku + i - j) + static_cast<std::size_t>(j) * ldab];
  };
  for (lapack_int r = 0; r < n; ++r) {
    at(r, r) = s.diagonal[r];
    for (std::int32_t e = s.start[r]; e < s.start[r + 1]; ++e) at(r, s.columns[e]) = -1.0;
  }
  if (n == 0) return x;
  const lapack_int info =
      LAPACKE_dgbsv(LAPACK_COL_MAJOR, n, kl, ku, 1, band.data(), ldab, pivots.data(), x.data(), n);
  if (info != 0) return {};
  return x;
}
