// Current through every square and the false-colour map of it.
#pragma once
#include <cstdint>

#include "analysis/node_table.h"

// Sum of the positive potential differences towards `node` over its four
// sides; 0 for a separate conductor. `table` supplies neighbour potentials.
float NodeInflowCurrent(const NodeRecord& node, const NodeRecord* table);
// Colour 0x00BBGGRR of a square at relative current density d in (0, 1]
// and brightness b.
std::uint32_t CurrentDensityColour(float d, float b);
// Fills `current` of every published node and paints g_leftImage.
void PaintCurrentDensity();
