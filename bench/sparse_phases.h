// Where the sparse engine's time goes on one thread: its steps, called one
// after the other as the engine calls them, each timed, and the factor's
// arithmetic counted from the fronts' sizes.
#pragma once
#include <cstdint>
#include <vector>

struct SparsePhases {
  bool ok = false;
  std::int32_t unknowns = 0;
  std::int32_t fronts = 0;
  std::int64_t factorEntries = 0;  // stored, fronts' columns from the diagonal down, a leaf pattern's once
  double factorFlops = 0.0;        // multiplications and subtractions of the partial Cholesky of every front
                                   // factored (a leaf pattern's once)
  // Seconds: the conductor grid and node table, the nested dissection, the
  // symbolic pass, the factorisation, the right-hand side, both solves and
  // the potentials written, the evaluation.
  double grid = 0.0;
  double ordering = 0.0;
  double symbolic = 0.0;
  double factor = 0.0;
  double solves = 0.0;
  double evaluation = 0.0;
  // Of the factorisation's seconds, those the process spent in the system:
  // almost all of it the first touches of the factor's and the stack's
  // fresh pages, which on a virtual machine cost far more where the host
  // has taken the memory back.
  double factorSystem = 0.0;
  // FNV-1a of the potentials' and the conductance's bits: these steps must
  // give what the engine gives, or the times are not the engine's.
  std::uint64_t resultHash = 0;
};

// The picture in g_leftImage.
SparsePhases TimeSparsePhases();

std::uint64_t HashOfResult(const std::vector<float>& potentials, float conductance);
