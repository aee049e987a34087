#include "cli/analysis_session.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "analysis/thread/analysis_run.h"
#include "analysis/thread/shared_state.h"
#include "display/current_density.h"
#include "display/potential_animation.h"
#include "display/status_text.h"
#include "host/host_window.h"

namespace {

constexpr int kTickMs = 50;  // the window program's timer
constexpr double kQuietSeconds = 1.0;

// One line on stderr, rewritten in place; blanks cover a longer old text.
struct ProgressLine {
  std::size_t shown = 0;

  void Show(const std::string& text) {
    std::fprintf(stderr, "\r%s", text.c_str());
    for (std::size_t i = text.size(); i < shown; ++i) std::fputc(' ', stderr);
    std::fflush(stderr);
    shown = text.size();
  }
  void Clear() {
    if (shown == 0) return;
    Show("");
    std::fputc('\r', stderr);
    std::fflush(stderr);
  }
};

}  // namespace

AnalysisSession RunAnalysis(HWND window, bool showProgress) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  auto elapsed = [start] { return std::chrono::duration<double>(Clock::now() - start).count(); };

  PrepareAnalysis();
  if (g_grid == nullptr) return {ANALYSIS_NO_CONDUCTOR, elapsed(), 0};
  LaunchSolverThread(window);

  ProgressLine progress;
  for (;;) {
    MSG message;
    if (!WaitPostedMessage(window, &message, kTickMs)) {
      if (showProgress && elapsed() > kQuietSeconds) {
        UpdateProgressText();
        progress.Show(HostWindowText(window));
      }
      continue;
    }
    if (message.message == WM_SOLVER_NOMEM && AcceptOutOfMemory(message.wParam)) {
      progress.Clear();
      return {ANALYSIS_NO_MEMORY, elapsed(), static_cast<std::uint32_t>(message.wParam)};
    }
    if (message.message == WM_SOLVER_DONE && AcceptSolverResult(message.wParam, message.lParam)) {
      const double seconds = elapsed();
      progress.Clear();
      g_animTime = 0.0;
      PaintCurrentDensity();
      UpdateProbeText(-1, -1);
      return {ANALYSIS_DONE, seconds, 0};
    }
  }
}
