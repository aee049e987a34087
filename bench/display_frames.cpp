/*
 * Times the painting and animation of results in two settings. TimeDisplayFrames works in the
 * calling process on a picture it first solves. RunWindowFrames forks a child for each size, where
 * TimeWindowFrames builds the grid and node table, fills in made-up potentials and times the
 * window's frames; the parent prints the record that comes back. Both settings work through global
 * images, nodes and g_animTime, so the set-up must be complete before the first frame is timed.
 */
#include "bench/display_frames.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "analysis/potential_scale.h"
#include "analysis/thread/shared_state.h"
#include "bench/child_process.h"
#include "bench/pictures.h"
#include "bench/solvers.h"
#include "display/current_density.h"
#include "display/potential_animation.h"
#include "display/shown_views.h"
#include "image/image_surface.h"

namespace {

using Clock = std::chrono::steady_clock;

// Each call of frame is timed on its own, and the sorted times give the median and the maximum.
// runs must be at least 1, since both are read from the list; with 4 runs the median is the third
// smallest.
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
  // Starting at zero and adding 0.01 after each frame makes every call animate the same series of
  // moments.
  g_animTime = 0.0;
  TimeFrames(animateRuns, [] {
    AnimatePotentials();
    g_animTime += 0.01;
  }, &t.animateMedianMs, &t.animateMaxMs);
  return t;
}

namespace {

// The client area the main window can have on a 1280 x 1024 screen under
// Wine: the work area less the frame, caption and menu bar (6 x 44 there).
constexpr std::int32_t kRoomWidth = 1274, kRoomHeight = 980;
// What the window measures for the widest status text of a large picture.
constexpr std::int32_t kTextWidth = 330;

// Travels from child to parent as raw bytes, so it must keep to plain fields.
struct WindowFrameTimes {
  std::int32_t nodes = 0;
  std::int32_t width = 0, height = 0, viewWidth = 0, viewHeight = 0;
  double handOverMs = 0.0;  // current-density map and ShowResults, once
  std::int32_t runs = 0;
  double medianMs = 0.0, maxMs = 0.0;
  double cpuMedianMs = 0.0;  // the thread's own CPU time: what other work on the machine does not inflate
  std::int32_t everyNodeRuns = 0;
  double everyNodeMedianMs = 0.0;  // AnimatePotentials over every node, for comparison
};

// Counts the calling thread alone: time spent in other threads would not show here.
double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec * 1e-6;
}

// A block of about `nodes` squares with the potential falling linearly from
// the red column to the blue one: no solve, the frames only need a table.
WindowFrameTimes TimeWindowFrames(std::int32_t nodes, std::int32_t runs, std::int32_t everyNodeRuns) {
  // nodes stays 0 until the set-up has succeeded, so an early return reaches RunWindowFrames as a
  // row without a table.
  WindowFrameTimes t;
  if (!DrawPicture(BlockOf(nodes), g_leftImage) ||
      !CreateSurface(g_rightImage, g_leftImage.width, g_leftImage.height)) {
    return t;
  }
  CopySurface(g_leftImage, g_rightImage);
  g_grid = BuildConductorGrid();
  if (g_grid == nullptr) return t;
  g_nodes = BuildNodeTable(g_grid);
  if (g_nodes == nullptr) return t;
  g_nodeCount = g_grid->nodeCount;
  const float width = static_cast<float>(g_grid->width);
  for (std::int32_t k = 0; k < g_nodeCount; ++k) {
    // The potential drops by 1 over the grid's width: with a width of 1000, a node at x = 250 gets
    // POTENTIAL_RED - 0.25.
    g_nodes[k].potential = static_cast<float>(POTENTIAL_RED) - g_nodes[k].x / width;
  }

  const ViewLayout layout = FitViews(g_grid->width, g_grid->height, kTextWidth, kRoomWidth, kRoomHeight);
  ShowPictures(layout);
  // Fitting the views and ShowPictures stay outside the clock; the hand-over time covers the two
  // calls below, made once.
  const Clock::time_point start = Clock::now();
  PaintCurrentDensity();
  ShowResults();
  t.handOverMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  t.nodes = g_nodeCount;
  t.width = layout.pictureWidth;
  t.height = layout.pictureHeight;
  t.viewWidth = layout.viewWidth;
  t.viewHeight = layout.viewHeight;
  t.runs = runs;
  t.everyNodeRuns = everyNodeRuns;
  g_animTime = 0.0;
  // Takes the maximum of the every-node frames, which the table does not show.
  double maxMs = 0.0;
  std::vector<double> cpuMs;
  // The CPU clock is read inside the timed frame, so the elapsed time includes those two readings
  // and the push_back.
  TimeFrames(runs, [&cpuMs] {
    const double before = ThreadCpuMs();
    AnimateShownViews();
    cpuMs.push_back(ThreadCpuMs() - before);
    g_animTime += 0.01;
  }, &t.medianMs, &t.maxMs);
  // Sorted apart from the elapsed times, so the two medians can come from different frames.
  std::sort(cpuMs.begin(), cpuMs.end());
  t.cpuMedianMs = cpuMs[cpuMs.size() / 2];
  // The animation time is not reset: after 101 window frames these start near 1.01.
  TimeFrames(everyNodeRuns, [] {
    AnimatePotentials();
    g_animTime += 0.01;
  }, &t.everyNodeMedianMs, &maxMs);
  return t;
}

}  // namespace

// *failed is set on failure but never cleared, so the caller initialises it and can pass one flag
// through several benchmarks. A size that fails gets its own row and the remaining sizes still
// run.
void RunWindowFrames(bool quick, bool* failed) {
  const std::vector<std::int32_t> sizes =
      quick ? std::vector<std::int32_t>{1000, 100000} : std::vector<std::int32_t>{100000, 1000000, 4000000};
  std::printf("\nWindow frames on a 1280 x 1024 screen (client area up to %d x %d; synthetic potentials, "
              "native pixel store; the draw itself not included):\n\n"
              "| picture | nodes | shown views | hand-over (ms) | frames | median (ms) | max (ms) | CPU median (ms) | "
              "AnimatePotentials, every node (ms) |\n|---|---:|---|---:|---:|---:|---:|---:|---:|\n",
              kRoomWidth, kRoomHeight);
  for (const std::int32_t nodes : sizes) {
    // The child's globals and allocations end with it, so every size starts from the same parent
    // state.
    const ChildResult child = RunInChild([&] {
      const WindowFrameTimes t = TimeWindowFrames(nodes, quick ? 3 : 101, quick ? 1 : 5);
      return std::string(reinterpret_cast<const char*>(&t), sizeof t);
    });
    WindowFrameTimes t;
    if (!child.ok || child.payload.size() != sizeof t) {
      std::printf("| block of %d | FAILED (%s) |\n", nodes, child.failure.c_str());
      *failed = true;
      continue;
    }
    std::memcpy(&t, child.payload.data(), sizeof t);
    // Here the child ended normally but a step of the set-up gave up, which the exit code cannot
    // tell.
    if (t.nodes == 0) {
      std::printf("| block of %d | FAILED (no table) |\n", nodes);
      *failed = true;
      continue;
    }
    std::printf("| %d x %d | %d | 2 x %d x %d | %.1f | %d | %.2f | %.2f | %.2f | %.1f |\n", t.width, t.height,
                t.nodes, t.viewWidth, t.viewHeight, t.handOverMs, t.runs, t.medianMs, t.maxMs, t.cpuMedianMs,
                t.everyNodeMedianMs);
  }
}
