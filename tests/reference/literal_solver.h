// The elimination and back substitution written down literally: dense rows,
// full ranges, one element at a time. The engine must match it bit for bit.
// Rows that store only a window are first widened to every column.
#pragma once
#include <cstdint>

#include "analysis/node_table.h"
#include "analysis/exact/system_assembly.h"

void LiteralForwardEliminate(MatrixRow* rows, std::int32_t n);
void LiteralBackSubstitute(MatrixRow* rows, std::int32_t n, NodeRecord* nodes);
