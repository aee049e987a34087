#include "app/analysis_start.h"

#include "analysis/analysis_run.h"
#include "app/app_state.h"
#include "display/status_text.h"
#include "image/image_surface.h"

// Height of the status strip below the pictures.
static const int STATUS_STRIP = 28;

void StartAnalysis(HWND window) {
  PrepareAnalysis();

  // The picture twice side by side above the status strip.
  const int width = g_leftImage.width;
  const int height = g_leftImage.height;
  RECT frame{0, 0, 2 * width, height + STATUS_STRIP};
  AdjustWindowRect(&frame, MAIN_WINDOW_STYLE, TRUE);
  const int outerWidth = frame.right - frame.left;
  SetWindowPos(window, nullptr, 0, 0, outerWidth, frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);
  // As wide as the outer frame; the control clips the excess.
  MoveWindow(g_hStatus, 0, height, outerWidth, STATUS_STRIP, FALSE);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);

  LaunchSolverThread(window);
}
