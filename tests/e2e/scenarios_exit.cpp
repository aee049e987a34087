// Every way out ends the process with exit code 0.
#include "res/resource.h"
#include "tests/e2e/scenario.h"
#include "tests/e2e/screen.h"

namespace {

// Ends the program by one of four routes, then waits up to 10 s for the process and compares its
// exit code with 0. The code is looked at only after the process has ended, so a program that
// hangs is reported as still running.
void ExpectExitZero(Checks& checks, const AppProcess& app, const char* how) {
  DWORD exitCode = 0;
  if (!Expect(checks, WaitExit(app, 10000, &exitCode), "%s: the process still runs after 10 s",
              how)) {
    return;
  }
  Expect(checks, exitCode == 0, "%s: exit code %lu, expected 0", how, exitCode);
}

}  // namespace

void ExitByMenu(const Context&, AppProcess& app, Checks& checks) {
  PostMessageA(app.main, WM_COMMAND, IDM_EXIT, 0);
  ExpectExitZero(checks, app, "File > Exit");
}

void ExitByCloseBox(const Context&, AppProcess& app, Checks& checks) {
  // The click needs the window in front; if either step fails, nothing has asked the program to
  // end, and waiting for it would be pointless.
  if (!Expect(checks, BringToFront(app.main), "the main window cannot be brought to the front") ||
      !Expect(checks, ClickCloseBox(app.main), "the main window shows no close box")) {
    return;
  }
  ExpectExitZero(checks, app, "a click on the close box");
}

void ExitBySystemCommand(const Context&, AppProcess& app, Checks& checks) {
  // By default Windows answers SC_CLOSE by sending WM_CLOSE, so this route starts one step before
  // the one in ExitByCloseMessage.
  PostMessageA(app.main, WM_SYSCOMMAND, SC_CLOSE, 0);
  ExpectExitZero(checks, app, "SC_CLOSE");
}

void ExitByCloseMessage(const Context&, AppProcess& app, Checks& checks) {
  PostMessageA(app.main, WM_CLOSE, 0, 0);
  ExpectExitZero(checks, app, "WM_CLOSE");
}
