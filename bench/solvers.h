// The four ways the benchmark solves a picture, each the whole analysis
// from the picture in g_leftImage to potentials and conductance.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum Solver {
  SOLVER_OURS,     // the solver thread, as the window program runs it
  SOLVER_LITERAL,  // the literal elimination kept as the tests' reference
  SOLVER_BANDED,   // LAPACKE_dgbsv on the band
  SOLVER_SPARSE,   // CHOLMOD
};
const char* SolverName(Solver solver);

struct SolveOutcome {
  bool ok = false;
  std::string error;
  double seconds = 0.0;       // grid to hand-over
  float conductance = 0.0f;
  std::int32_t bandwidth = 0;  // largest distance between coupled node numbers
  std::vector<float> potentials;
};

SolveOutcome RunSolver(Solver solver);
