// From a conductor grid to evaluated potentials: the node table, the engine,
// the evaluation. The window's solver thread and every headless caller run
// an analysis through here, each with its own control.
#pragma once
#include <cstdint>

#include "analysis/conductor_grid.h"
#include "analysis/engine_choice.h"
#include "analysis/node_table.h"
#include "analysis/solver_control.h"

struct GridAnalysis {
  EngineOutcome outcome;
  SolverEngine engine;  // the engine that ran
  NodeRecord* nodes;    // grid->nodeCount records when solved, the caller's to ReleaseSolverBlock; null otherwise
  float conductance;    // when solved: from the stored potentials, as the status line has it
  // When solved and asked for: from the engine's unrounded potentials
  // (UnroundedConductance), every digit true.
  double unroundedConductance;
  // When solved and asked for: those potentials, one a node on the stored
  // scale, the caller's to ReleaseSolverBlock; null otherwise.
  double* unrounded;
};

// Phase 0 and progress 0 first; then the node table, the engine `requested`
// chooses for the grid (threads: of the sparse engine, 0 one per
// processor) and the evaluation. Reads the grid only while building the
// node table and ordering the unknowns. On anything but OUTCOME_SOLVED
// nothing is left allocated. With `unrounded` the potentials are also kept
// before their rounding, a double per node for as long as the analysis
// runs, for the unrounded conductance, and handed over with the nodes; out
// of memory if they do not fit.
GridAnalysis AnalyseGrid(const ConductorGrid* grid, SolverEngine requested, int threads,
                         const SolverControl& control, bool unrounded = false);
