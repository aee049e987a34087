/*
 * Serves the host window through a message-only STATIC control, whose window text holds the status
 * line.
 */
#include <io.h>

#include <cstdio>

#include "cli/host.h"

HWND CreateHostWindow() {
  return CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

void DestroyHostWindow(HWND window) { DestroyWindow(window); }

bool WaitHostMessage(HWND window, HostMessage* out, int timeoutMs) {
  const DWORD deadline = GetTickCount() + static_cast<DWORD>(timeoutMs);
  for (;;) {
    MSG msg;
    if (PeekMessageA(&msg, window, WM_USER, 0x7FFF, PM_REMOVE)) {
      *out = {msg.message, msg.wParam, msg.lParam};
      return true;
    }
    // The signed difference survives the tick counter's wrap: a deadline of 5 seen at 0xFFFFFFFB
    // leaves 10 ms.
    const LONG left = static_cast<LONG>(deadline - GetTickCount());
    if (left <= 0) return false;
    // A wake-up proves only that something was posted to this thread, so the loop peeks again with
    // the time left.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left), QS_POSTMESSAGE);
  }
}

std::string HostWindowText(HWND window) {
  char text[256] = {0};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

bool StderrIsTerminal() { return _isatty(_fileno(stderr)) != 0; }
