// Native builds only: the headless window that stands in for a real one.
// It keeps the last text set on it, the message boxes shown over it, and a
// queue of posted messages that its owner pumps.
#pragma once
#ifndef _WIN32
#include "platform/win.h"

#include <string>
#include <vector>

struct PostedMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

struct ShownMessageBox {
  std::string text;
  std::string caption;
  UINT type;
};

HWND CreateHeadlessWindow();
void DestroyHeadlessWindow(HWND window);
// Waits up to timeoutMs (negative: forever) for the next posted message.
bool WaitPostedMessage(HWND window, PostedMessage* out, int timeoutMs);
std::string HeadlessWindowText(HWND window);
std::vector<ShownMessageBox> HeadlessMessageBoxes(HWND window);
// How often _heapmin has returned memory to the system in this process.
int HeadlessHeapMinCount();
#endif
