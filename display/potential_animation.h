// The moving potential bands of the right view image.
#pragma once
#include <cstdint>

#include "analysis/node_table.h"
#include "image/image_surface.h"

extern double g_animTime;

// The trapezoid band weight, -1 .. 1, at fraction f of one period.
float BandWeight(float f);
// Colour 0x00BBGGRR of a square of potential p and brightness b at time t.
std::uint32_t PotentialColour(float p, float b, double t);
// Paints the frame at `time` of the `count` nodes of `nodes` into their
// pixels of `image`; nothing without a bitmap or a node.
void AnimatePotentials(const NodeRecord* nodes, std::int32_t count, double time, ImageSurface& image);
// The window's frame: the published nodes at g_animTime into g_rightImage.
void AnimatePotentials();

// The same colours with a fraction of the work: what depends on the
// potential alone is computed once per node, what depends on the time once
// per frame.
struct PotentialPhases {
  double sine[3];    // of 7p, 9p and 11p
  double cosine[3];
};
struct FramePhases {
  double t;
  bool usable;  // false far out in time, where every colour takes the long way
  double sine[3];  // of 7t, 9t and 11t
  double cosine[3];
  double slack;
};
PotentialPhases PhasesOf(float p);
FramePhases FramePhasesAt(double t);
// SineAsFloat(f s) for the k-th factor f of 7, 9 and 11, given s = p + t
// of a frame in use.
float PhasedSine(const PotentialPhases& node, const FramePhases& frame, int k, double s);
// Bit for bit PotentialColour(p, b, frame.t), given PhasesOf(p).
std::uint32_t PhasedPotentialColour(float p, float b, const PotentialPhases& node,
                                    const FramePhases& frame);
// AnimatePotentials, given PhasesOf each node's potential in table order.
void AnimatePotentialsPhased(const PotentialPhases* phases);
