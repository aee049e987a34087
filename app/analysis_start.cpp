/*
 * Runs the start sequence; the fitting step reads the grid that PrepareAnalysis has just built.
 */
#include "app/analysis_start.h"

#include "analysis/thread/analysis_run.h"
#include "app/window_layout.h"

void StartAnalysis(HWND window) {
  PrepareAnalysis();
  FitWindowToPicture(window);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
  LaunchSolverThread(window);
}
