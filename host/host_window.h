// The window a headless run reports to: the solver thread posts its result
// to it, and it is also the status line the display texts go to. Natively
// the platform's headless window; on Windows a hidden message-only STATIC
// control, pumped by the thread that waits on it. The CLI, the tests and the
// benchmark all drive an analysis through it.
#pragma once
#include <string>

#include "platform/win.h"

HWND CreateHostWindow();
void DestroyHostWindow(HWND window);
// Waits up to timeoutMs (negative: forever) for the next message posted to
// the window.
bool WaitPostedMessage(HWND window, MSG* out, int timeoutMs);
std::string HostWindowText(HWND window);
