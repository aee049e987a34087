// The last step of every analysis: the validity window and the conductance.
#pragma once
#include <cstdint>

#include "analysis/node_table.h"

// Marks every potential outside the window separate (potential_scale.h) and
// returns the current leaving the red terminal: the conductance between the
// terminals, in units of one square's, at a terminal voltage of 1.
float EvaluatePotentials(NodeRecord* nodes, std::int32_t nodeCount);

// The same current from the engine's potentials before their rounding to
// single precision, over the squares the evaluation kept: exact to the
// double solution, where the stored potentials next to the red terminal
// may have lost digits (2 - U there is as small as 1 / picture width).
double UnroundedConductance(const NodeRecord* nodes, const double* unrounded, std::int32_t nodeCount);
