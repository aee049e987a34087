// hypre's conjugate gradients with one BoomerAMG V-cycle as preconditioner,
// on one process, to a relative residual of 1e-11.
#pragma once
#include <vector>

#include "bench/peer_system.h"

// hypre needs MPI; a process starts it once, before the first solve and
// outside any timing.
bool StartMpi();
void StopMpi();

// The solution, one value per kept equation; empty if hypre fails or does
// not reach the residual.
std::vector<double> SolveBoomerAmgPcg(const PeerSystem& system);
