// The back substitution after ForwardEliminate, on the same rows.
#pragma once
#include <cstdint>

#include "analysis/node_table.h"
#include "analysis/exact/system_assembly.h"

// Writes `potential` of every node exactly once; -1.0 where undetermined.
// Returns early, leaving potentials unwritten, once g_solverAbandoned is set.
void BackSubstitute(MatrixRow* rows, std::int32_t n, NodeRecord* nodes);
