// Cost of the two maps on a solved picture: one current-density map and
// one frame of the potential animation.
#pragma once
#include <cstdint>

struct FrameTimes {
  std::int32_t nodes = 0;
  std::int32_t paintRuns = 0;
  double paintMedianMs = 0.0;
  double paintMaxMs = 0.0;
  std::int32_t animateRuns = 0;
  double animateMedianMs = 0.0;
  double animateMaxMs = 0.0;
};

// Solves the picture in g_leftImage with our solver (not timed), then times
// PaintCurrentDensity and AnimatePotentials. nodes = 0 if it was not solved.
FrameTimes TimeDisplayFrames(std::int32_t paintRuns, std::int32_t animateRuns);

// Times one animation frame of the window (AnimateShownViews) at 100 000,
// 1 000 000 and 4 000 000 nodes (quick: 1 000 and 100 000), each view fitted
// to a 1280 x 1024 screen, and prints the table.
void RunWindowFrames(bool quick, bool* failed);
