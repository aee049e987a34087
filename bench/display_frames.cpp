#include "bench/display_frames.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "analysis/shared_state.h"
#include "bench/solvers.h"
#include "display/current_density.h"
#include "display/potential_animation.h"
#include "image/image_surface.h"

namespace {

using Clock = std::chrono::steady_clock;

template <typename Frame>
void TimeFrames(std::int32_t runs, Frame frame, double* medianMs, double* maxMs) {
  std::vector<double> ms;
  for (std::int32_t r = 0; r < runs; ++r) {
    const Clock::time_point start = Clock::now();
    frame();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  *medianMs = ms[ms.size() / 2];
  *maxMs = ms.back();
}

}  // namespace

FrameTimes TimeDisplayFrames(std::int32_t paintRuns, std::int32_t animateRuns) {
  FrameTimes t;
  // As after a load: both views hold the picture.
  if (!CreateSurface(g_rightImage, g_leftImage.width, g_leftImage.height)) return t;
  CopySurface(g_leftImage, g_rightImage);
  if (!RunSolver(SOLVER_OURS).ok) return t;
  t.nodes = g_nodeCount;
  t.paintRuns = paintRuns;
  t.animateRuns = animateRuns;
  TimeFrames(paintRuns, [] { PaintCurrentDensity(); }, &t.paintMedianMs, &t.paintMaxMs);
  g_animTime = 0.0;
  TimeFrames(animateRuns, [] {
    AnimatePotentials();
    g_animTime += 0.01;
  }, &t.animateMedianMs, &t.animateMaxMs);
  return t;
}
