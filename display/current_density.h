// Current through every square and the false-colour map of it.
#pragma once
#include <cstdint>

#include "analysis/node_table.h"
#include "image/image_surface.h"

// Sum of the positive potential differences towards `node` over its four
// sides; 0 for a separate conductor. `table` supplies neighbour potentials.
float NodeInflowCurrent(const NodeRecord& node, const NodeRecord* table);
// Colour 0x00BBGGRR of a square at relative current density d in (0, 1]
// and brightness b.
std::uint32_t CurrentDensityColour(float d, float b);
// Fills `current` of the `count` nodes of `nodes` and paints each node's
// pixel of `image`; the other pixels stay as they are.
void PaintCurrentDensity(NodeRecord* nodes, std::int32_t count, ImageSurface& image);
// The window's map: the published nodes into g_leftImage.
void PaintCurrentDensity();
