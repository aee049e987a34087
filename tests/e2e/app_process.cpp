/*
 * Launches the program under test as a child process, finds its windows from outside and polls
 * them until they show what a test waits for. StartApp fills the AppProcess that most of the other
 * functions read, and EndApp has to follow it even after a failed start, because the process may
 * already be running. The polling loops test first, then check Elapsed, then sleep 20 ms, so a
 * condition is tested at least once even with a timeout of 0.
 */
#include "tests/e2e/app_process.h"

#include <vector>

namespace {

struct WindowSearch {
  DWORD processId;
  const char* className;
  const char* title;
  HWND found;
};

// TRUE makes EnumWindows go on to the next window and FALSE stops it, so `found` holds the first
// match and stays null when there is none.
BOOL CALLBACK MatchTopWindow(HWND window, LPARAM param) {
  WindowSearch* search = reinterpret_cast<WindowSearch*>(param);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  if (processId != search->processId || !IsWindowVisible(window)) return TRUE;
  char className[64] = {0};
  GetClassNameA(window, className, sizeof className);
  // Window class names ignore case in Windows, so the comparison does too; the title below must
  // match exactly, and a null title accepts any.
  if (lstrcmpiA(className, search->className) != 0) return TRUE;
  if (search->title != nullptr && WindowText(window) != search->title) return TRUE;
  search->found = window;
  return FALSE;
}

HWND FindTopWindow(DWORD processId, const char* className, const char* title) {
  WindowSearch search{processId, className, title, nullptr};
  EnumWindows(MatchTopWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The unsigned subtraction stays right when the tick count wraps to 0: from 0xFFFFFFF0 to 0x10
// gives 32 ms.
bool Elapsed(DWORD start, DWORD timeoutMs) { return GetTickCount() - start >= timeoutMs; }

}  // namespace

// Text beyond 511 bytes is cut; the zeroed buffer gives an empty string when there is nothing to
// read.
std::string WindowText(HWND window) {
  char text[512] = {0};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

SIZE ClientSize(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return {client.right - client.left, client.bottom - client.top};
}

bool StartApp(const std::string& exe, AppProcess* app, std::string* error) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  // CreateProcessA wants a writable command line, hence the copy with its own terminator.
  std::vector<char> commandLine(exe.begin(), exe.end());
  commandLine.push_back('\0');
  app->startTick = GetTickCount();
  if (!CreateProcessA(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &app->info)) {
    *error = "cannot start " + exe + " (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  // A Wine start takes a few seconds when the machine is busy.
  app->main = WaitTopWindow(*app, "VELLUMOX", nullptr, 30000);
  if (app->main == nullptr) {
    *error = "no visible window of class \"VELLUMOX\" within 30 s";
    return false;
  }
  const DWORD start = GetTickCount();
  // The child is looked up separately, with 5 s of its own, since the top-level window can be
  // visible before its children exist.
  while ((app->status = FindWindowExA(app->main, nullptr, "STATIC", nullptr)) == nullptr) {
    if (Elapsed(start, 5000)) {
      *error = "the main window has no STATIC child (status line)";
      return false;
    }
    Sleep(20);
  }
  return true;
}

void EndApp(AppProcess* app) {
  if (app->info.hProcess == nullptr) return;
  DWORD exitCode = 0;
  // A timeout of 0 only asks whether the process has already ended. If not, it gets WM_CLOSE and
  // 10 s before it is terminated.
  if (!WaitExit(*app, 0, &exitCode)) {
    if (app->main != nullptr) PostMessageA(app->main, WM_CLOSE, 0, 0);
    if (!WaitExit(*app, 10000, &exitCode)) {
      TerminateProcess(app->info.hProcess, 1);
      WaitForSingleObject(app->info.hProcess, 10000);
    }
  }
  // Both handles are closed before the struct is reset; the null hProcess then makes a second
  // EndApp return at once.
  CloseHandle(app->info.hThread);
  CloseHandle(app->info.hProcess);
  *app = AppProcess{};
}

bool WaitStatus(const AppProcess& app, const std::function<bool(const std::string&)>& wanted,
                DWORD timeoutMs, std::string* last) {
  const DWORD start = GetTickCount();
  for (;;) {
    *last = WindowText(app.status);
    if (wanted(*last)) return true;
    if (Elapsed(start, timeoutMs)) return false;
    Sleep(20);
  }
}

bool WaitStatusText(const AppProcess& app, const std::string& expected, DWORD timeoutMs,
                    std::string* last) {
  return WaitStatus(app, [&](const std::string& text) { return text == expected; }, timeoutMs,
                    last);
}

HWND WaitTopWindow(const AppProcess& app, const char* className, const char* title,
                   DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    HWND window = FindTopWindow(app.info.dwProcessId, className, title);
    if (window != nullptr) return window;
    if (Elapsed(start, timeoutMs)) return nullptr;
    Sleep(20);
  }
}

bool WaitWindowGone(HWND window, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  while (IsWindow(window)) {
    if (Elapsed(start, timeoutMs)) return false;
    Sleep(20);
  }
  return true;
}

bool SyncWithApp(const AppProcess& app) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutA(app.main, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result) != 0;
}

// A timeout and a failed wait both return false and leave *exitCode as the caller set it.
bool WaitExit(const AppProcess& app, DWORD timeoutMs, DWORD* exitCode) {
  if (WaitForSingleObject(app.info.hProcess, timeoutMs) != WAIT_OBJECT_0) return false;
  GetExitCodeProcess(app.info.hProcess, exitCode);
  return true;
}
