// The last step of every analysis: the validity window and the conductance.
#pragma once
#include <cstdint>

#include "analysis/node_table.h"

// Marks every potential outside the window separate (potential_scale.h) and
// returns the current leaving the red terminal: the conductance between the
// terminals, in units of one square's, at a terminal voltage of 1.
float EvaluatePotentials(NodeRecord* nodes, std::int32_t nodeCount);
