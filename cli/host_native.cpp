/*
 * Forwards the host calls to the headless window, repacking its posted messages as HostMessage.
 * When a wait times out, `out` is left as it was.
 */
#include <unistd.h>

#include <cstdio>

#include "cli/host.h"
#include "platform/headless_window.h"

HWND CreateHostWindow() { return CreateHeadlessWindow(); }

void DestroyHostWindow(HWND window) { DestroyHeadlessWindow(window); }

bool WaitHostMessage(HWND window, HostMessage* out, int timeoutMs) {
  PostedMessage posted;
  if (!WaitPostedMessage(window, &posted, timeoutMs)) return false;
  *out = {posted.message, posted.wParam, posted.lParam};
  return true;
}

std::string HostWindowText(HWND window) { return HeadlessWindowText(window); }

// False when stderr goes to a file or pipe.
bool StderrIsTerminal() { return isatty(fileno(stderr)) == 1; }
