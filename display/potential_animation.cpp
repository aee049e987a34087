#include "display/potential_animation.h"

#include <cmath>

#include "analysis/shared_state.h"
#include "display/colour_channel.h"
#include "display/float_sine.h"
#include "image/image_surface.h"

double g_animTime = 0.0;

// Rising over the first eighth of a period, high up to one half, falling
// over the next eighth, low for the rest: continuous at every join.
float BandWeight(float f) {
  if (f < 0.125f) return f * 16.0f - 1.0f;
  if (f < 0.5f) return 1.0f;
  if (f < 0.625f) return 1.0f - (f - 0.5f) * 16.0f;
  return -1.0f;
}

// modf's fractional part; the run-time's modf is slow on Windows. Below
// 2^52 the truncation through an integer is exact.
static double FractionalPart(double v) {
  if (!(std::fabs(v) < 0x1p52)) {
    double whole;
    return std::modf(v, &whole);
  }
  return v - static_cast<double>(static_cast<std::int64_t>(v));
}

std::uint32_t PotentialColour(float p, float b, double t) {
  float v7, v9, v11;
  if (static_cast<double>(p) < 0.0) {  // a separate conductor: flat grey
    v7 = v9 = v11 = 100.0f;
  } else {
    const double s = static_cast<double>(p) + t;
    const float w = BandWeight(static_cast<float>(FractionalPart(7.0 * s)));
    v7 = SineAsFloat(7.0 * s) * 63.0f + 127.0f + w * 50.0f;
    v9 = SineAsFloat(9.0 * s) * 53.0f + 127.0f + w * 60.0f;
    v11 = SineAsFloat(11.0 * s) * 63.0f + 127.0f + w * 40.0f;
  }
  return ColourFromChannels(std::floor(b * v9), std::floor(b * v11), std::floor(b * v7));
}

void AnimatePotentials() {
  if (!HoldsBitmap(g_rightImage) || g_nodeCount <= 0) return;
  const double t = g_animTime;
  const NodeRecord* const nodes = g_nodes;
  const std::int32_t count = g_nodeCount;
  for (std::int32_t k = 0; k < count; ++k) {
    const NodeRecord& node = nodes[k];
    WritePixel(g_rightImage, node.x, node.y, PotentialColour(node.potential, node.brightness, t));
  }
}
