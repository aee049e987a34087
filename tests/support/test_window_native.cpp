/*
 * Forwards the test window calls to the headless window and repacks its posted message; a wait
 * that ends without one returns false and leaves *out untouched.
 */
#ifndef _WIN32
#include "platform/headless_window.h"
#include "tests/support/test_window.h"

HWND CreateTestWindow() { return CreateHeadlessWindow(); }

void DestroyTestWindow(HWND window) { DestroyHeadlessWindow(window); }

bool WaitTestMessage(HWND window, TestMessage* out, int timeoutMs) {
  PostedMessage posted;
  if (!WaitPostedMessage(window, &posted, timeoutMs)) return false;
  *out = {posted.message, posted.wParam, posted.lParam};
  return true;
}

std::string TestWindowText(HWND window) { return HeadlessWindowText(window); }
#endif
