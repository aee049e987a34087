#include "analysis/evaluation.h"

#include "analysis/conductor_grid.h"
#include "analysis/solver_heap.h"

namespace {

void ApplyValidityWindow(NodeRecord& node) {
  const double potential = node.potential;
  if (potential < 0.95 || potential > 2.05) node.potential = -1.0f;
}

// The current leaving the red terminal (potential 2.0) through each unit
// resistance to a square next to it.
float RedTerminalCurrent(const NodeRecord* nodes, std::int32_t nodeCount) {
  double sum = 0.0;
  for (std::int32_t k = 0; k < nodeCount; ++k) {
    const float p = nodes[k].potential;
    if (!(p >= 0.25f)) continue;
    const std::int32_t codes[4] = {nodes[k].north, nodes[k].south, nodes[k].west, nodes[k].east};
    for (const std::int32_t code : codes) {
      if (code == CELL_RED_TERMINAL) sum += static_cast<double>(2.0f - p);
    }
  }
  return static_cast<float>(sum);
}

}  // namespace

float EvaluateSolution(MatrixRow* rows, NodeRecord* nodes, std::int32_t nodeCount) {
  // Row k and node k are unrelated after the exchanges; one pass serves both.
  for (std::int32_t k = 0; k < nodeCount; ++k) {
    ReleaseRow(rows[k]);
    ApplyValidityWindow(nodes[k]);
  }
  g_solverHeap.release(rows);
  return RedTerminalCurrent(nodes, nodeCount);
}

float EvaluatePotentials(NodeRecord* nodes, std::int32_t nodeCount) {
  for (std::int32_t k = 0; k < nodeCount; ++k) ApplyValidityWindow(nodes[k]);
  return RedTerminalCurrent(nodes, nodeCount);
}
