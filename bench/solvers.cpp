#include "bench/solvers.h"

#include <chrono>
#include <cstdlib>

#include "analysis/analysis_run.h"
#include "analysis/conductor_grid.h"
#include "analysis/evaluation.h"
#include "analysis/node_table.h"
#include "analysis/shared_state.h"
#include "analysis/system_assembly.h"
#include "bench/band_solver.h"
#include "bench/peer_system.h"
#include "bench/sparse_solver.h"
#include "platform/headless_window.h"
#include "tests/reference/literal_solver.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::int32_t NodeBandwidth(const NodeRecord* nodes, std::int32_t n) {
  std::int32_t band = 0;
  for (std::int32_t k = 0; k < n; ++k) {
    if (nodes[k].south >= 0 && nodes[k].south - k > band) band = nodes[k].south - k;
    if (nodes[k].east >= 0 && nodes[k].east - k > band) band = nodes[k].east - k;
  }
  return band;
}

void TakeResult(SolveOutcome& out, const NodeRecord* nodes, std::int32_t n, float conductance) {
  out.ok = true;
  out.conductance = conductance;
  out.potentials.resize(n);
  for (std::int32_t k = 0; k < n; ++k) out.potentials[k] = nodes[k].potential;
  out.bandwidth = NodeBandwidth(nodes, n);
}

SolveOutcome RunOurs() {
  SolveOutcome out;
  HWND window = CreateHeadlessWindow();
  const Clock::time_point start = Clock::now();
  PrepareAnalysis();
  if (g_grid == nullptr) {
    out.error = "no conductor";
    return out;
  }
  LaunchSolverThread(window);
  PostedMessage message{};
  while (WaitPostedMessage(window, &message, -1) && message.message != WM_SOLVER_DONE &&
         message.message != WM_SOLVER_NOMEM) {
  }
  if (message.message != WM_SOLVER_DONE) {
    out.error = "out of memory";
    return out;
  }
  if (!AcceptSolverResult(message.wParam, message.lParam)) {
    out.error = "result not accepted";
    return out;
  }
  out.seconds = SecondsSince(start);
  TakeResult(out, g_nodes, g_nodeCount, g_conductance);
  return out;
}

SolveOutcome RunLiteral() {
  SolveOutcome out;
  HWND window = CreateHeadlessWindow();
  const Clock::time_point start = Clock::now();
  ConductorGrid* grid = BuildConductorGrid();
  if (grid == nullptr) {
    out.error = "no conductor";
    return out;
  }
  const std::int32_t n = grid->nodeCount;
  NodeRecord* nodes = BuildNodeTable(grid);
  MatrixRow* rows = nodes == nullptr ? nullptr : AssembleSystem(nodes, n, window);
  if (rows == nullptr) {
    out.error = "out of memory";
    return out;
  }
  LiteralForwardEliminate(rows, n);
  LiteralBackSubstitute(rows, n, nodes);
  const float conductance = EvaluateSolution(rows, nodes, n);
  out.seconds = SecondsSince(start);
  TakeResult(out, nodes, n, conductance);
  return out;
}

SolveOutcome RunPeer(Solver solver) {
  SolveOutcome out;
  const Clock::time_point start = Clock::now();
  ConductorGrid* grid = BuildConductorGrid();
  if (grid == nullptr) {
    out.error = "no conductor";
    return out;
  }
  const std::int32_t n = grid->nodeCount;
  NodeRecord* nodes = BuildNodeTable(grid);
  if (nodes == nullptr) {
    out.error = "out of memory";
    return out;
  }
  const PeerSystem system = BuildPeerSystem(nodes, n);
  const std::vector<double> x = solver == SOLVER_BANDED ? SolveBanded(system) : SolveSparseCholesky(system);
  if (x.size() != static_cast<std::size_t>(system.size)) {
    out.error = "peer solver failed";
    return out;
  }
  StorePeerPotentials(system, x.data(), nodes, n);
  // The evaluation releases a row table; the peers' matrices live elsewhere,
  // so it gets one without rows.
  MatrixRow* noRows = static_cast<MatrixRow*>(std::calloc(n, sizeof(MatrixRow)));
  const float conductance = EvaluateSolution(noRows, nodes, n);
  out.seconds = SecondsSince(start);
  TakeResult(out, nodes, n, conductance);
  return out;
}

}  // namespace

const char* SolverName(Solver solver) {
  switch (solver) {
    case SOLVER_OURS: return "ours";
    case SOLVER_LITERAL: return "literal";
    case SOLVER_BANDED: return "lapack-dgbsv";
    case SOLVER_SPARSE: return "cholmod";
  }
  return "?";
}

SolveOutcome RunSolver(Solver solver) {
  switch (solver) {
    case SOLVER_OURS: return RunOurs();
    case SOLVER_LITERAL: return RunLiteral();
    case SOLVER_BANDED:
    case SOLVER_SPARSE: return RunPeer(solver);
  }
  return {};
}
