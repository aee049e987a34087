/*
 * Turns a picture into a grid, has it solved, and gathers the figures and a painted map in one
 * PictureAnalysis. AnalysePicture runs the steps in order and returns early with a status when one
 * fails. Whatever was stored by then still belongs to the result, so ReleasePictureAnalysis is due
 * after every outcome. PaintPotentialMap and ProbeText read a finished result without changing it.
 */
#include "headless/picture_analysis.h"

#include <chrono>
#include <cstdlib>

#include "analysis/grid_analysis.h"
#include "analysis/potential_scale.h"
#include "analysis/solver_heap.h"
#include "display/current_density.h"
#include "display/potential_animation.h"
#include "display/status_text.h"

namespace {

// What the engines report, passed on with the phase they are in.
struct ProgressRelay {
  const AnalysisRequest& request;
  std::atomic<signed char> phase{0};
};

void Relay(void* context, float value) {
  auto* relay = static_cast<ProgressRelay*>(context);
  relay->request.progress(relay->request.context, relay->phase.load(std::memory_order_relaxed), value);
}

void CountTerminals(PictureAnalysis& a) {
  const std::int64_t pixels = static_cast<std::int64_t>(a.width) * a.height;
  for (std::int64_t i = 0; i < pixels; ++i) {
    a.red += a.grid->cells[i] == CELL_RED_TERMINAL;
    a.blue += a.grid->cells[i] == CELL_BLUE_TERMINAL;
  }
}

// Both maps start as the picture: insulator and terminal pixels stay as
// drawn.
bool CopyOf(const ImageSurface& picture, ImageSurface& copy) {
  // CreateSurface refuses a surface that already has pixels, so `copy` must come in empty.
  if (!CreateSurface(copy, picture.width, picture.height)) return false;
  CopySurface(picture, copy);
  return true;
}

}  // namespace

PictureAnalysis AnalysePicture(const ImageSurface& picture, const AnalysisRequest& request) {
  using Clock = std::chrono::steady_clock;
  PictureAnalysis a;
  a.width = picture.width;
  a.height = picture.height;
  const Clock::time_point start = Clock::now();
  bool outOfMemory = false;
  a.grid = BuildConductorGrid(picture, &outOfMemory);
  // Unless memory ran out, the status keeps its default, ANALYSIS_NO_CONDUCTOR, and the text stays
  // empty.
  if (a.grid == nullptr) {
    if (outOfMemory) {
      a.status = ANALYSIS_NO_MEMORY;
      a.statusText = "not enough memory for the picture's grid";
    }
    return a;
  }
  a.nodeCount = a.grid->nodeCount;
  CountTerminals(a);

  ProgressRelay relay{request};
  // The control points into `relay`, which must therefore outlive the AnalyseGrid call. Relay
  // calls request.progress unchecked, so it is installed only when that function is given.
  SolverControl control{request.abandon, &relay.phase, nullptr, &relay};
  if (request.progress != nullptr) control.progress = Relay;
  const GridAnalysis solved = AnalyseGrid(a.grid, request.engine, request.threads, control, true);
  a.engine = solved.engine;
  // Counts building the grid but not painting the map, and is set for failed and abandoned solves
  // too.
  a.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  char text[256];
  if (solved.outcome == OUTCOME_NO_MEMORY) {
    a.status = ANALYSIS_NO_MEMORY;
    FormatOutOfMemoryText(text, sizeof text, static_cast<std::uint32_t>(a.nodeCount));
    a.statusText = text;
    return a;
  }
  if (solved.outcome == OUTCOME_ABANDONED) {
    a.status = ANALYSIS_ABANDONED;
    return a;
  }
  // The result owns both blocks from here, so they are released even if the map below cannot be
  // created.
  a.nodes = solved.nodes;
  a.unrounded = solved.unrounded;
  a.conductance = solved.conductance;
  a.unroundedConductance = solved.unroundedConductance;
  for (std::int32_t k = 0; k < a.nodeCount; ++k) a.separate += IsSeparateConductor(a.nodes[k].potential);
  if (!CopyOf(picture, a.currentMap)) {
    a.status = ANALYSIS_NO_MEMORY;
    a.statusText = "not enough memory for the maps";
    return a;
  }
  PaintCurrentDensity(a.nodes, a.nodeCount, a.currentMap);
  FormatResistanceText(text, sizeof text, a.conductance);
  a.statusText = text;
  a.status = ANALYSIS_DONE;
  return a;
}

void ReleasePictureAnalysis(PictureAnalysis& a) {
  ReleaseSolverBlock(a.nodes);
  ReleaseSolverBlock(a.unrounded);
  std::free(a.grid);
  DestroySurface(a.currentMap);
  // Drops the freed pointers and the ANALYSIS_DONE status, so a later paint or probe no longer
  // reaches them.
  a = PictureAnalysis{};
}

bool PaintPotentialMap(const PictureAnalysis& a, double time, ImageSurface& map) {
  if (a.status != ANALYSIS_DONE || !CopyOf(a.currentMap, map)) return false;
  AnimatePotentials(a.nodes, a.nodeCount, time, map);
  return true;
}

std::string ProbeText(const PictureAnalysis& a, int x, int y) {
  char text[256];
  if (a.status == ANALYSIS_DONE && FormatProbeText(text, sizeof text, *a.grid, a.nodes, a.conductance, x, y)) {
    return text;
  }
  // Before ANALYSIS_DONE this is the out-of-memory text, or empty after an abandoned run.
  return a.statusText;
}
