/*
 * Hosts the run in a message-only control and waits for its posted messages by alternating a
 * filtered peek with a sleep.
 */
#include "host/host_window.h"

HWND CreateHostWindow() {
  return CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr),
                         nullptr);
}

void DestroyHostWindow(HWND window) { DestroyWindow(window); }

bool WaitPostedMessage(HWND window, MSG* out, int timeoutMs) {
  const DWORD deadline = GetTickCount() + static_cast<DWORD>(timeoutMs);
  for (;;) {
    // Only the posted messages: the control's own ones are not ours to take.
    if (PeekMessageA(out, window, WM_USER, 0x7FFF, PM_REMOVE)) return true;
    DWORD wait = INFINITE;
    if (timeoutMs >= 0) {
      // The unsigned difference survives the tick counter's wrap: deadline 5 minus tick 0xFFFFFFFB
      // is 10 ms left.
      const LONG left = static_cast<LONG>(deadline - GetTickCount());
      if (left <= 0) return false;
      wait = static_cast<DWORD>(left);
    }
    // Waking proves nothing by itself; the loop peeks again.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_POSTMESSAGE);
  }
}

std::string HostWindowText(HWND window) {
  char text[512] = {0};
  GetWindowTextA(window, text, sizeof text);
  return text;
}
