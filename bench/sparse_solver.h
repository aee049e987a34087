// CHOLMOD's sparse Cholesky factorisation (fill-reducing ordering chosen by
// cholmod_analyze) on the node equations.
#pragma once
#include <vector>

#include "bench/peer_system.h"

// The solution, one value per kept equation; empty if CHOLMOD fails or the
// matrix is not positive definite.
std::vector<double> SolveSparseCholesky(const PeerSystem& system);
