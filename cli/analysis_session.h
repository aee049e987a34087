// One analysis of the picture in the view images, on the same path as the
// window program: grid, solver thread, hand-over by WM_SOLVER_DONE.
#pragma once
#include <cstdint>

#include "platform/win.h"

enum AnalysisOutcome { ANALYSIS_DONE, ANALYSIS_NO_CONDUCTOR, ANALYSIS_NO_MEMORY };

struct AnalysisSession {
  AnalysisOutcome outcome;
  double seconds;            // wall time from the grid to the hand-over
  std::uint32_t nodeCount;   // of WM_SOLVER_NOMEM
};

// `window` is also g_hStatus. When done, g_grid and g_nodes hold the
// results, g_leftImage the current-density map, and the window the
// resistance text. With `showProgress` the phase texts go to stderr while
// the solve lasts longer than a second.
AnalysisSession RunAnalysis(HWND window, bool showProgress);
