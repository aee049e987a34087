// Validity window, release of the matrix, conductance.
#pragma once
#include <cstdint>

#include "analysis/node_table.h"
#include "analysis/exact/system_assembly.h"

float EvaluateSolution(MatrixRow* rows, NodeRecord* nodes, std::int32_t nodeCount);
// The same for potentials that no matrix rows came with (the sparse engine).
float EvaluatePotentials(NodeRecord* nodes, std::int32_t nodeCount);
