/*
 * Solves the current picture with one chosen solver and gathers the result in a common form, so
 * that solvers can be compared. RunSolver picks one of three paths: the program's own solver
 * thread, driven through globals and window messages; the literal elimination, called directly; or
 * a peer library fed with a system built from the node table. Each path starts its clock before
 * the grid is built and stops it once the conductance is known, and only then copies the result
 * out. A path that fails returns early with ok still false and a reason in error.
 */
#include "bench/solvers.h"

#include <chrono>
#include <cstdlib>

#include "analysis/thread/analysis_run.h"
#include "analysis/conductor_grid.h"
#include "analysis/engine_choice.h"
#include "analysis/evaluation.h"
#include "analysis/node_table.h"
#include "analysis/potential_scale.h"
#include "analysis/thread/shared_state.h"
#include "analysis/exact/system_assembly.h"
#include "bench/amg_solver.h"
#include "bench/band_solver.h"
#include "bench/peer_system.h"
#include "bench/sparse_solver.h"
#include "host/host_window.h"
#include "tests/reference/literal_solver.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Looks only south and east, because a link to the north or west is met again from the node at its
// other end. A negative code is not a node number and is skipped. If node 3 has node 10 to its
// south, the band is at least 7.
std::int32_t NodeBandwidth(const NodeRecord* nodes, std::int32_t n) {
  std::int32_t band = 0;
  for (std::int32_t k = 0; k < n; ++k) {
    if (nodes[k].south >= 0 && nodes[k].south - k > band) band = nodes[k].south - k;
    if (nodes[k].east >= 0 && nodes[k].east - k > band) band = nodes[k].east - k;
  }
  return band;
}

// Called after the clock has stopped, so the copying and the bandwidth scan don't count as solver
// time.
void TakeResult(SolveOutcome& out, const NodeRecord* nodes, std::int32_t n, float conductance) {
  out.ok = true;
  out.conductance = conductance;
  out.potentials.resize(n);
  out.redSides.assign(n, 0);
  for (std::int32_t k = 0; k < n; ++k) {
    out.potentials[k] = nodes[k].potential;
    for (std::int32_t code : {nodes[k].north, nodes[k].south, nodes[k].west, nodes[k].east}) {
      // The comparison adds 0 or 1, so a node ends with 0 to 4 red sides.
      out.redSides[k] += code == CELL_RED_TERMINAL;
    }
  }
  out.bandwidth = NodeBandwidth(nodes, n);
}

SolveOutcome RunOurs(SolverEngine engine, int threads) {
  // The engine and thread count are globals, so they must be set before the analysis is prepared
  // and the thread launched.
  g_solverEngine = engine;
  g_solverThreads = threads;
  SolveOutcome out;
  HWND window = CreateHostWindow();
  const Clock::time_point start = Clock::now();
  PrepareAnalysis();
  if (g_grid == nullptr) {
    out.error = "no conductor";
    return out;
  }
  LaunchSolverThread(window);
  MSG message{};
  // Other messages to the window are dropped here; only the solver's two closing messages end the
  // wait normally.
  while (WaitPostedMessage(window, &message, -1) && message.message != WM_SOLVER_DONE &&
         message.message != WM_SOLVER_NOMEM) {
  }
  if (message.message != WM_SOLVER_DONE) {
    out.error = "out of memory";
    return out;
  }
  // The result has to be accepted before g_nodes, g_nodeCount and g_conductance are read below.
  // Acceptance is inside the timing, as is the start of the thread.
  if (!AcceptSolverResult(message.wParam, message.lParam)) {
    out.error = "result not accepted";
    return out;
  }
  out.seconds = SecondsSince(start);
  TakeResult(out, g_nodes, g_nodeCount, g_conductance);
  return out;
}

// The grid and node table of g_leftImage; false, with the reason in `out`,
// when there are none.
bool TakeNodes(SolveOutcome& out, ConductorGrid** grid, NodeRecord** nodes) {
  *grid = BuildConductorGrid();
  if (*grid == nullptr) {
    out.error = "no conductor";
    return false;
  }
  *nodes = BuildNodeTable(*grid);
  if (*nodes == nullptr) {
    out.error = "out of memory";
    return false;
  }
  return true;
}

SolveOutcome RunLiteral() {
  SolveOutcome out;
  HWND window = CreateHostWindow();
  const Clock::time_point start = Clock::now();
  ConductorGrid* grid = nullptr;
  NodeRecord* nodes = nullptr;
  if (!TakeNodes(out, &grid, &nodes)) return out;
  const std::int32_t n = grid->nodeCount;
  MatrixRow* rows = AssembleSystem(nodes, n);
  if (rows == nullptr) {
    out.error = "out of memory";
    return out;
  }
  // The order matters: back substitution works on the eliminated rows and puts the potentials into
  // the nodes, so the rows can be released only after it, and the evaluation comes last.
  LiteralForwardEliminate(rows, n);
  LiteralBackSubstitute(rows, n, nodes);
  ReleaseRows(rows, n);
  const float conductance = EvaluatePotentials(nodes, n);
  out.seconds = SecondsSince(start);
  TakeResult(out, nodes, n, conductance);
  return out;
}

SolveOutcome RunPeer(Solver solver) {
  SolveOutcome out;
  const Clock::time_point start = Clock::now();
  ConductorGrid* grid = nullptr;
  NodeRecord* nodes = nullptr;
  if (!TakeNodes(out, &grid, &nodes)) return out;
  const std::int32_t n = grid->nodeCount;
  const PeerSystem system = BuildPeerSystem(nodes, n);
  // The last branch takes any other value, so a new peer solver needs its own test here as well as
  // a case in RunSolver.
  const std::vector<double> x = solver == SOLVER_DGBSV     ? SolveBanded(system)
                                : solver == SOLVER_CHOLMOD ? SolveSparseCholesky(system)
                                                           : SolveBoomerAmgPcg(system);
  // A peer reports failure by a result of the wrong length, usually an empty one. With no
  // equations at all, an empty result is the right length and passes.
  if (x.size() != static_cast<std::size_t>(system.size)) {
    out.error = "peer solver failed";
    return out;
  }
  // The evaluation reads the potentials from the node table, so the solution must be stored there
  // first.
  StorePeerPotentials(system, x.data(), nodes, n);
  const float conductance = EvaluatePotentials(nodes, n);
  out.seconds = SecondsSince(start);
  TakeResult(out, nodes, n, conductance);
  // The evaluation has marked separate where a potential is not valid.
  out.unroundedPotentials.assign(n, POTENTIAL_SEPARATE);
  // Equation r belongs to node nodeOf[r]. Nodes without an equation, and those the evaluation
  // marked separate, keep the value filled in above.
  for (std::int32_t r = 0; r < system.size; ++r) {
    const std::int32_t k = system.nodeOf[r];
    if (!IsSeparateConductor(nodes[k].potential)) out.unroundedPotentials[k] = x[r];
  }
  return out;
}

}  // namespace

const char* SolverName(Solver solver) {
  switch (solver) {
    case SOLVER_OURS: return "ours";
    case SOLVER_EXACT_ENGINE: return "exact";
    case SOLVER_SPARSE_ENGINE_1T: return "sparse-1t";
    case SOLVER_SPARSE_ENGINE_2T: return "sparse-2t";
    case SOLVER_LITERAL: return "literal";
    case SOLVER_DGBSV: return "lapack-dgbsv";
    case SOLVER_CHOLMOD: return "cholmod";
    case SOLVER_BOOMERAMG: return "boomeramg";
  }
  return "?";
}

SolveOutcome RunSolver(Solver solver) {
  switch (solver) {
    case SOLVER_OURS: return RunOurs(ENGINE_AUTO, 0);
    case SOLVER_EXACT_ENGINE: return RunOurs(ENGINE_EXACT, 1);
    case SOLVER_SPARSE_ENGINE_1T: return RunOurs(ENGINE_SPARSE, 1);
    case SOLVER_SPARSE_ENGINE_2T: return RunOurs(ENGINE_SPARSE, 2);
    case SOLVER_LITERAL: return RunLiteral();
    case SOLVER_DGBSV:
    case SOLVER_CHOLMOD: return RunPeer(solver);
    case SOLVER_BOOMERAMG: {
      // Started outside the timing: it is the run-time's cost, not the solver's.
      if (!StartMpi()) {
        SolveOutcome out;
        out.error = "MPI_Init failed";
        return out;
      }
      SolveOutcome out = RunPeer(solver);
      StopMpi();
      return out;
    }
  }
  // Reached only by a value outside the enumeration; the outcome then has ok false and no reason.
  return {};
}
