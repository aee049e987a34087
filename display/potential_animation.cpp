#include "display/potential_animation.h"

#include <cmath>

#include "analysis/potential_scale.h"
#include "analysis/thread/shared_state.h"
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

static std::uint32_t ChannelColour(float b, float v7, float v9, float v11) {
  return ColourFromChannels(std::floor(b * v9), std::floor(b * v11), std::floor(b * v7));
}

// The factors of s = p + t whose sines drive the three channels.
static const double kFactors[3] = {7.0, 9.0, 11.0};

// The colour at s of brightness b, given the sines of 7s, 9s and 11s: the
// one formula behind the direct and the phased path.
static std::uint32_t BandColour(float b, double s, const float (&sine)[3]) {
  const float w = BandWeight(static_cast<float>(FractionalPart(kFactors[0] * s)));
  return ChannelColour(b, sine[0] * 63.0f + 127.0f + w * 50.0f, sine[1] * 53.0f + 127.0f + w * 60.0f,
                       sine[2] * 63.0f + 127.0f + w * 40.0f);
}

std::uint32_t PotentialColour(float p, float b, double t) {
  if (IsSeparateConductor(p)) return ChannelColour(b, 100.0f, 100.0f, 100.0f);  // flat grey
  const double s = static_cast<double>(p) + t;
  float sine[3];
  for (int k = 0; k < 3; ++k) sine[k] = SineAsFloat(kFactors[k] * s);
  return BandColour(b, s, sine);
}

// The angle-sum rule gives sin(k s) from the node's and the frame's sines
// within 2e-13 + 4e-15 |t| of the run-time's sine of the rounded k x s (the
// roundings of p + t, k x s, k x p and k x t included). Whenever every value
// that close rounds to the same float, that float is the direct sine's;
// otherwise SineAsFloat decides, as for any other square.
// Up to here k x t stays within the near sine's range.
static const double kPhasedTimes = 40000.0;

PotentialPhases PhasesOf(float p) {
  PotentialPhases phases{};
  for (int k = 0; k < 3; ++k) {
    const double angle = kFactors[k] * static_cast<double>(p);
    phases.sine[k] = NearSine(angle);
    phases.cosine[k] = NearCosine(angle);
  }
  return phases;
}

FramePhases FramePhasesAt(double t) {
  FramePhases frame{};
  frame.t = t;
  frame.usable = std::fabs(t) < kPhasedTimes;
  if (!frame.usable) return frame;
  for (int k = 0; k < 3; ++k) {
    frame.sine[k] = NearSine(kFactors[k] * t);
    frame.cosine[k] = NearCosine(kFactors[k] * t);
  }
  frame.slack = 1e-12 + 1e-14 * std::fabs(t);
  return frame;
}

float PhasedSine(const PotentialPhases& node, const FramePhases& frame, int k, double s) {
  const double y = node.sine[k] * frame.cosine[k] + node.cosine[k] * frame.sine[k];
  const float below = static_cast<float>(y - frame.slack);
  return below == static_cast<float>(y + frame.slack) ? below : SineAsFloat(kFactors[k] * s);
}

std::uint32_t PhasedPotentialColour(float p, float b, const PotentialPhases& node,
                                    const FramePhases& frame) {
  // Potentials outside the solver's range (and no number) take the long way.
  if (!frame.usable || !(p >= 0.0f && p < 4.0f)) return PotentialColour(p, b, frame.t);
  const double s = static_cast<double>(p) + frame.t;
  float sine[3];
  for (int k = 0; k < 3; ++k) sine[k] = PhasedSine(node, frame, k, s);
  return BandColour(b, s, sine);
}

void AnimatePotentials(const NodeRecord* nodes, std::int32_t count, double time, ImageSurface& image) {
  if (!HoldsBitmap(image) || count <= 0) return;
  for (std::int32_t k = 0; k < count; ++k) {
    const NodeRecord& node = nodes[k];
    WritePixel(image, node.x, node.y, PotentialColour(node.potential, node.brightness, time));
  }
}

void AnimatePotentials() { AnimatePotentials(g_nodes, g_nodeCount, g_animTime, g_rightImage); }

void AnimatePotentialsPhased(const PotentialPhases* phases) {
  if (!HoldsBitmap(g_rightImage) || g_nodeCount <= 0) return;
  const FramePhases frame = FramePhasesAt(g_animTime);
  const NodeRecord* const nodes = g_nodes;
  const std::int32_t count = g_nodeCount;
  for (std::int32_t k = 0; k < count; ++k) {
    const NodeRecord& node = nodes[k];
    WritePixel(g_rightImage, node.x, node.y,
               PhasedPotentialColour(node.potential, node.brightness, phases[k], frame));
  }
}
