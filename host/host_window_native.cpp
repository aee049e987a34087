/*
 * Takes messages from the front of the headless window's queue, and reads its text, under the
 * window's own lock.
 */
#include <chrono>

#include "host/host_window.h"
#include "platform/headless_window.h"

HWND CreateHostWindow() { return new HeadlessWindow; }

void DestroyHostWindow(HWND window) { delete window; }

bool WaitPostedMessage(HWND window, MSG* out, int timeoutMs) {
  std::unique_lock<std::mutex> hold(window->lock);
  auto ready = [window] { return !window->queue.empty(); };
  // The predicate is tested before sleeping and after each wake-up, so an earlier message is not
  // missed.
  if (timeoutMs < 0) {
    window->posted.wait(hold, ready);
  } else if (!window->posted.wait_for(hold, std::chrono::milliseconds(timeoutMs), ready)) {
    return false;
  }
  *out = window->queue.front();
  window->queue.pop_front();
  return true;
}

std::string HostWindowText(HWND window) {
  std::lock_guard<std::mutex> hold(window->lock);
  return window->text;
}
