// One analysis of a picture held in memory, with no window: pixels in,
// results out. The CLI, the web page and the Python module all analyse
// through here; the window program takes the same steps on its solver
// thread (analysis/grid_analysis.h) and shows them itself.
//
//  1. Nothing here touches the window's shared state: every analysis owns
//     its grid, node table and maps, so several may run at once on
//     different threads.
//  2. The picture is copied and classified, the engine that `engine`
//     chooses solves it on up to `threads` threads, and the evaluation
//     gives the conductance; then, as at the window's hand-over, every
//     node's current is filled in and the current-density map painted.
//  3. The potential map is painted on demand for any time of the
//     animation, on a copy of the current-density map: the two differ only
//     in the conducting squares.
//  4. Progress reaches the caller's function on a solving thread; setting
//     *abandon from any thread stops the analysis at the engine's next step.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "analysis/conductor_grid.h"
#include "analysis/engine_choice.h"
#include "analysis/node_table.h"
#include "image/image_surface.h"

enum AnalysisStatus {
  ANALYSIS_DONE,
  ANALYSIS_NO_CONDUCTOR,  // no conducting pixel: nothing to analyse
  ANALYSIS_NO_MEMORY,     // the picture or its system does not fit
  ANALYSIS_ABANDONED,     // *abandon was set
};

struct AnalysisRequest {
  SolverEngine engine = ENGINE_AUTO;
  int threads = 0;  // of the sparse engine; 0: one per processor
  const std::atomic<bool>* abandon = nullptr;  // null: never abandoned
  // Phase 0 building, 1 eliminating or factoring, 2 substituting; progress
  // 0 .. 1 within the phase. Called on a solving thread; null: not wanted.
  void (*progress)(void* context, signed char phase, float value) = nullptr;
  void* context = nullptr;
};

struct PictureAnalysis {
  AnalysisStatus status = ANALYSIS_NO_CONDUCTOR;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t nodeCount = 0;  // conducting squares
  std::int32_t red = 0;        // red terminal pixels
  std::int32_t blue = 0;       // blue terminal pixels
  std::int32_t separate = 0;   // squares of separate conductors
  // Two conductances: the status line's, from the potentials as stored in
  // single precision, and the one every digit of which is true, from the
  // engine's potentials before that rounding. They part on wide pictures,
  // where the red terminal's neighbours lie so close to it that 2 - U keeps
  // few digits in a float.
  float conductance = -1.0f;
  double unroundedConductance = -1.0;
  SolverEngine engine = ENGINE_AUTO;  // the engine that ran, once a grid exists
  double seconds = 0.0;        // from the grid to the evaluated potentials
  // The status line's text: the resistance when done, the out-of-memory
  // box's text (lines joined by "\r\n") when the system does not fit.
  std::string statusText;
  // When done: the grid, the node table (potentials and currents), the
  // engine's potentials before their rounding (one a node, on the stored
  // scale), the current-density map. Owned; ReleasePictureAnalysis frees
  // them.
  ConductorGrid* grid = nullptr;
  NodeRecord* nodes = nullptr;
  double* unrounded = nullptr;
  ImageSurface currentMap;
};

PictureAnalysis AnalysePicture(const ImageSurface& picture, const AnalysisRequest& request);
void ReleasePictureAnalysis(PictureAnalysis& analysis);

// The potential map at animation time `time`, into the empty surface `map`;
// false (and `map` empty) when the analysis is not done or memory is short.
bool PaintPotentialMap(const PictureAnalysis& analysis, double time, ImageSurface& map);
// The status line's text with the mouse over picture pixel (x, y): the
// probe's text there, or the resistance where the probe has nothing to say.
std::string ProbeText(const PictureAnalysis& analysis, int x, int y);
