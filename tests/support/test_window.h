// A window for tests to post to and to read the status text of: the real
// Win32 window on Windows, the headless one natively.
#pragma once
#include <string>

#include "platform/win.h"

struct TestMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

HWND CreateTestWindow();
void DestroyTestWindow(HWND window);
// Next message posted to the window, waiting up to timeoutMs.
bool WaitTestMessage(HWND window, TestMessage* out, int timeoutMs);
std::string TestWindowText(HWND window);
