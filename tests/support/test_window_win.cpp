#ifdef _WIN32
#include "tests/support/test_window.h"

// A hidden STATIC control stands in for both the main window (posted
// messages arrive in this thread's queue) and the status line (its text).
HWND CreateTestWindow() {
  return CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 320, 40, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

void DestroyTestWindow(HWND window) {
  DestroyWindow(window);
  MSG msg;
  while (PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) {
  }
}

bool WaitTestMessage(HWND window, TestMessage* out, int timeoutMs) {
  const DWORD deadline = GetTickCount() + static_cast<DWORD>(timeoutMs);
  for (;;) {
    MSG msg;
    while (PeekMessageA(&msg, window, WM_USER, 0x7FFF, PM_REMOVE)) {
      *out = {msg.message, msg.wParam, msg.lParam};
      return true;
    }
    const DWORD now = GetTickCount();
    if (static_cast<LONG>(deadline - now) <= 0) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, deadline - now, QS_POSTMESSAGE);
  }
}

std::string TestWindowText(HWND window) {
  char text[512] = {0};
  GetWindowTextA(window, text, sizeof text);
  return text;
}
#endif
