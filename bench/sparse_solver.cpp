/*
 * Hands the node equations to CHOLMOD as a symmetric matrix of which only the lower triangle is
 * stored, and copies the solution into a vector. Every CHOLMOD object is freed before
 * cholmod_finish, also after a failure, which leaves the vector empty.
 */
#include "bench/sparse_solver.h"

#include <cholmod.h>

std::vector<double> SolveSparseCholesky(const PeerSystem& s) {
  const std::size_t n = static_cast<std::size_t>(s.size);
  if (n == 0) return {};
  cholmod_common common;
  cholmod_start(&common);
  // The lower triangle, column by column: the diagonal, then the
  // coefficients below it (the row's columns above its own index).
  std::size_t lower = n;
  for (std::size_t r = 0; r < n; ++r) {
    for (std::int32_t e = s.start[r]; e < s.start[r + 1]; ++e) lower += s.columns[e] > static_cast<std::int32_t>(r);
  }
  // The flags promise sorted, packed columns, and -1 says that only the lower triangle is stored.
  // The columns within each row of the system must therefore ascend.
  cholmod_sparse* a = cholmod_allocate_sparse(n, n, lower, 1, 1, -1, CHOLMOD_REAL, &common);
  cholmod_dense* b = cholmod_allocate_dense(n, 1, n, CHOLMOD_REAL, &common);
  std::vector<double> x;
  if (a != nullptr && b != nullptr) {
    int* p = static_cast<int*>(a->p);
    int* i = static_cast<int*>(a->i);
    double* v = static_cast<double*>(a->x);
    std::size_t at = 0;
    for (std::size_t c = 0; c < n; ++c) {
      // Column c starts at the running count. Two coupled equations give p = 0, 2, 3, i = 0, 1, 1
      // and the values d0, -1, d1.
      p[c] = static_cast<int>(at);
      i[at] = static_cast<int>(c);
      v[at++] = s.diagonal[c];
      // The matrix is symmetric: row c's columns above c are column c's rows below it.
      for (std::int32_t e = s.start[c]; e < s.start[c + 1]; ++e) {
        if (s.columns[e] <= static_cast<std::int32_t>(c)) continue;
        i[at] = s.columns[e];
        v[at++] = -1.0;
      }
    }
    p[n] = static_cast<int>(at);
    double* rhs = static_cast<double*>(b->x);
    for (std::size_t r = 0; r < n; ++r) rhs[r] = s.rightHandSide[r];

    cholmod_factor* factor = cholmod_analyze(a, &common);
    // The status is checked as well, since cholmod_factorize can return true for a matrix that is
    // not positive definite.
    if (factor != nullptr && cholmod_factorize(a, factor, &common) && common.status == CHOLMOD_OK) {
      cholmod_dense* solution = cholmod_solve(CHOLMOD_A, factor, b, &common);
      if (solution != nullptr) {
        const double* values = static_cast<const double*>(solution->x);
        // The values belong to CHOLMOD, so they are copied before the solution is freed.
        x.assign(values, values + n);
        cholmod_free_dense(&solution, &common);
      }
    }
    cholmod_free_factor(&factor, &common);
  }
  cholmod_free_dense(&b, &common);
  cholmod_free_sparse(&a, &common);
  cholmod_finish(&common);
  return x;
}
