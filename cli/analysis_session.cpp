/*
 * Runs AnalysePicture on a worker thread while the caller wakes every 50 ms to redraw one progress
 * line. Progress crosses between the threads through two atomics, the result through `analysis`
 * and `finished` under one mutex. The wait loop never looks at g_interrupted: the flag goes to the
 * analysis as `abandon`, and the loop ends only once the worker has delivered its result.
 */
#include "cli/analysis_session.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "display/status_text.h"

std::atomic<bool> g_interrupted{false};

namespace {

constexpr auto kTick = std::chrono::milliseconds(50);  // the window program's timer
constexpr double kQuietSeconds = 1.0;

// Where the analysis has got to, written by its thread, read by the ticks.
struct Progress {
  // Stored separately, so a tick may pair a new phase with the previous value; only the displayed
  // text depends on them.
  std::atomic<signed char> phase{0};
  std::atomic<float> value{0.0f};
};

void Record(void* context, signed char phase, float value) {
  auto* progress = static_cast<Progress*>(context);
  progress->phase.store(phase, std::memory_order_relaxed);
  progress->value.store(value, std::memory_order_relaxed);
}

// One line on stderr, rewritten in place; blanks cover a longer old text.
struct ProgressLine {
  std::size_t shown = 0;

  void Show(const std::string& text) {
    std::fprintf(stderr, "\r%s", text.c_str());
    // Going from 20 characters to 15 writes 5 blanks after the new text.
    for (std::size_t i = text.size(); i < shown; ++i) std::fputc(' ', stderr);
    std::fflush(stderr);
    shown = text.size();
  }
  void Clear() {
    // Nothing was shown, so stderr stays untouched.
    if (shown == 0) return;
    Show("");
    std::fputc('\r', stderr);
    std::fflush(stderr);
  }
};

}  // namespace

PictureAnalysis RunAnalysis(const ImageSurface& picture, SolverEngine engine, int threads, bool showProgress) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  Progress progress;
  AnalysisRequest request;
  request.engine = engine;
  request.threads = threads;
  request.abandon = &g_interrupted;
  request.progress = Record;
  request.context = &progress;

  PictureAnalysis analysis;
  std::mutex lock;
  std::condition_variable done;
  bool finished = false;
  std::thread worker([&] {
    PictureAnalysis result = AnalysePicture(picture, request);
    std::lock_guard<std::mutex> hold(lock);
    analysis = result;
    finished = true;
    done.notify_one();
  });
  ProgressLine line;
  std::unique_lock<std::mutex> hold(lock);
  // The predicate also catches a worker that finished before this wait began, whose notification
  // nobody heard.
  while (!done.wait_for(hold, kTick, [&] { return finished; })) {
    if (!showProgress || std::chrono::duration<double>(Clock::now() - start).count() <= kQuietSeconds) continue;
    char text[128];
    FormatProgressText(text, sizeof text, progress.phase.load(std::memory_order_relaxed),
                       progress.value.load(std::memory_order_relaxed));
    line.Show(text);
  }
  hold.unlock();
  // The worker uses this function's locals by reference, so it must end before they do.
  worker.join();
  line.Clear();
  return analysis;
}
