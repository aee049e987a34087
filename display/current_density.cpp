#include "display/current_density.h"

#include <cmath>

#include "analysis/potential_scale.h"
#include "analysis/thread/shared_state.h"
#include "display/colour_channel.h"
#include "display/float_sine.h"
#include "image/image_surface.h"

// Insulator and the outside count as the node's own potential: no current
// crosses that side.
static float NeighbourPotential(std::int32_t code, float p, const NodeRecord* table) {
  if (code >= 0) return table[code].potential;
  if (code == CELL_RED_TERMINAL) return static_cast<float>(POTENTIAL_RED);
  if (code == CELL_BLUE_TERMINAL) return static_cast<float>(POTENTIAL_BLUE);
  return p;
}

float NodeInflowCurrent(const NodeRecord& node, const NodeRecord* table) {
  const float p = node.potential;
  if (IsSeparateConductor(p)) return 0.0f;
  float inflow = 0.0f;
  const std::int32_t sides[4] = {node.north, node.south, node.west, node.east};
  for (const std::int32_t code : sides) {
    const float difference = NeighbourPotential(code, p, table) - p;
    if (difference > 0.0f) inflow += difference;
  }
  return inflow;
}

// The single-precision sine is the double one rounded to float: what
// MinGW-w64's sinf gives for every float angle here, while glibc's sinf is
// an ulp off for about one in a thousand.
static float SineOf(float angle) { return SineAsFloat(static_cast<double>(angle)); }

std::uint32_t CurrentDensityColour(float d, float b) {
  const float red = std::floor(SineOf(d * 1.570796f) * 255.0f * b);
  const float rise = d < 0.5f ? 0.0f : (d - 0.5f) * 510.0f;
  const float green = std::floor(b * rise);
  const float blue = std::floor((SineOf(d * 6.283184f) * 0.5f + d * d) * 255.0f * b);
  return ColourFromChannels(red, green, blue);
}

void PaintCurrentDensity(NodeRecord* nodes, std::int32_t count, ImageSurface& image) {
  float maximum = 0.0f;
  for (std::int32_t k = 0; k < count; ++k) {
    const float current = NodeInflowCurrent(nodes[k], nodes);
    nodes[k].current = current;
    if (current > maximum) maximum = current;
  }
  for (std::int32_t k = 0; k < count; ++k) {
    const NodeRecord& node = nodes[k];
    std::uint32_t colour = 0;
    if (node.current > 0.0f) {
      colour = CurrentDensityColour(std::sqrt(node.current / maximum), node.brightness);
    }
    WritePixel(image, node.x, node.y, colour);
  }
}

void PaintCurrentDensity() { PaintCurrentDensity(g_nodes, g_nodeCount, g_leftImage); }
