// Native builds only: the headless window that stands in for a real one.
// It keeps the last text set on it, the message boxes shown over it, and a
// queue of posted messages that its owner pumps (host/host_window.h).
#pragma once
#ifndef _WIN32
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win.h"

struct ShownMessageBox {
  std::string text;
  std::string caption;
  UINT type;
};

struct HeadlessWindow {
  std::mutex lock;
  std::condition_variable posted;
  std::deque<MSG> queue;
  std::string text;
  std::vector<ShownMessageBox> boxes;
};

std::vector<ShownMessageBox> HeadlessMessageBoxes(HWND window);
// How often _heapmin has returned memory to the system in this process.
int HeadlessHeapMinCount();
#endif
