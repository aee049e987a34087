// The ways the benchmark solves a picture, each the whole analysis from the
// picture in g_leftImage to potentials and conductance.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum Solver {
  SOLVER_OURS,              // the solver thread with the engine the window program picks
  SOLVER_EXACT_ENGINE,      // the solver thread, forced to the exact elimination
  SOLVER_SPARSE_ENGINE_1T,  // the solver thread, forced to nested dissection, one thread
  SOLVER_SPARSE_ENGINE_2T,  // the same with two threads
  SOLVER_LITERAL,           // the literal elimination kept as the tests' reference
  SOLVER_DGBSV,             // LAPACKE_dgbsv on the band
  SOLVER_CHOLMOD,           // CHOLMOD's sparse Cholesky factorisation
  SOLVER_BOOMERAMG,         // hypre's conjugate gradients preconditioned by BoomerAMG
};
const char* SolverName(Solver solver);

struct SolveOutcome {
  bool ok = false;
  std::string error;
  double seconds = 0.0;       // grid to hand-over
  float conductance = 0.0f;
  std::int32_t bandwidth = 0;  // largest distance between coupled node numbers
  std::vector<float> potentials;
  std::vector<std::uint8_t> redSides;  // per node: sides on the red terminal, the conductance's terms
  // The peers' solution before it is rounded to float, node by node (-1.0
  // where the potential is -1.0); empty for our engines and the literal one.
  std::vector<double> unroundedPotentials;
};

SolveOutcome RunSolver(Solver solver);
