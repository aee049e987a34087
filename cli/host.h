// The window the CLI's analysis reports to: the solver thread posts its
// result to it, and it is also the status line the display texts go to.
// Natively the headless window; on Windows a hidden message-only STATIC
// control pumped by this thread.
#pragma once
#include <string>

#include "platform/win.h"

struct HostMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

HWND CreateHostWindow();
void DestroyHostWindow(HWND window);
// Waits up to timeoutMs for the next message posted to the window.
bool WaitHostMessage(HWND window, HostMessage* out, int timeoutMs);
std::string HostWindowText(HWND window);
bool StderrIsTerminal();
