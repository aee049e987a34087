/*
 * Takes one system through assembly, elimination and back substitution on a single row table,
 * released at the end whatever the outcome.
 */
#include "analysis/exact/exact_engine.h"

#include "analysis/exact/back_substitution.h"
#include "analysis/exact/elimination.h"
#include "analysis/exact/system_assembly.h"

EngineOutcome SolveExact(NodeRecord* nodes, std::int32_t nodeCount, const SolverControl& control,
                         double* unrounded) {
  MatrixRow* rows = AssembleSystem(nodes, nodeCount, control);
  // A null table has two causes, and only the control tells them apart.
  if (rows == nullptr) return Abandoned(control) ? OUTCOME_ABANDONED : OUTCOME_NO_MEMORY;
  EngineOutcome outcome = OUTCOME_SOLVED;
  EnterPhase(control, 1);
  if (!ForwardEliminate(rows, nodeCount, control)) {
    outcome = OUTCOME_NO_MEMORY;
  } else if (!Abandoned(control)) {
    EnterPhase(control, 2);
    BackSubstitute(rows, nodeCount, nodes, control, unrounded);
  }
  // The stages return early without saying so, hence this last look at the flag.
  if (outcome == OUTCOME_SOLVED && Abandoned(control)) outcome = OUTCOME_ABANDONED;
  ReleaseRows(rows, nodeCount);
  return outcome;
}
