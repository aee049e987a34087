// LAPACK's banded LU with partial pivoting (dgbsv) on the node equations.
#pragma once
#include <vector>

#include "bench/peer_system.h"

// The solution, one value per kept equation; empty if LAPACK reports a
// failure or the band does not fit in memory.
std::vector<double> SolveBanded(const PeerSystem& system);
