#include "analysis/evaluation.h"

#include "analysis/conductor_grid.h"
#include "analysis/potential_scale.h"

namespace {

// Both bounds are doubles and the comparisons strict: the float nearest
// 0.95 lies below the window, the float nearest 2.05 inside it.
void ApplyValidityWindow(NodeRecord& node) {
  const double potential = node.potential;
  if (potential < POTENTIAL_WINDOW_LOW || potential > POTENTIAL_WINDOW_HIGH) node.potential = POTENTIAL_SEPARATE;
}

// The current through each unit resistance between the red terminal and a
// square next to it, summed in double, each term in single precision.
float RedTerminalCurrent(const NodeRecord* nodes, std::int32_t nodeCount) {
  const float red = static_cast<float>(POTENTIAL_RED);
  double sum = 0.0;
  for (std::int32_t k = 0; k < nodeCount; ++k) {
    const float p = nodes[k].potential;
    if (IsSeparateConductor(p)) continue;
    const std::int32_t codes[4] = {nodes[k].north, nodes[k].south, nodes[k].west, nodes[k].east};
    for (const std::int32_t code : codes) {
      if (code == CELL_RED_TERMINAL) sum += static_cast<double>(red - p);
    }
  }
  return static_cast<float>(sum);
}

}  // namespace

float EvaluatePotentials(NodeRecord* nodes, std::int32_t nodeCount) {
  for (std::int32_t k = 0; k < nodeCount; ++k) ApplyValidityWindow(nodes[k]);
  return RedTerminalCurrent(nodes, nodeCount);
}

double UnroundedConductance(const NodeRecord* nodes, const double* unrounded, std::int32_t nodeCount) {
  double sum = 0.0;
  for (std::int32_t k = 0; k < nodeCount; ++k) {
    if (IsSeparateConductor(nodes[k].potential)) continue;
    const std::int32_t codes[4] = {nodes[k].north, nodes[k].south, nodes[k].west, nodes[k].east};
    for (const std::int32_t code : codes) {
      if (code == CELL_RED_TERMINAL) sum += POTENTIAL_RED - unrounded[k];
    }
  }
  return sum;
}
