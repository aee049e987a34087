// vellumox.exe as a separate process, seen only through the Win32 API.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

struct AppProcess {
  PROCESS_INFORMATION info{};
  HWND main = nullptr;    // top-level window of class "VELLUMOX"
  HWND status = nullptr;  // its STATIC child, the status line
  DWORD startTick = 0;    // GetTickCount() just before CreateProcess
};

// Starts the program and waits until its main window and status line exist.
bool StartApp(const std::string& exe, AppProcess* app, std::string* error);
// Ends the program if it still runs (its own close message first) and
// releases the handles.
void EndApp(AppProcess* app);

std::string WindowText(HWND window);
SIZE ClientSize(HWND window);

// Polls the status line every 20 ms until `wanted` holds or the time is up;
// `last` receives the last text read.
bool WaitStatus(const AppProcess& app, const std::function<bool(const std::string&)>& wanted,
                DWORD timeoutMs, std::string* last);
bool WaitStatusText(const AppProcess& app, const std::string& expected, DWORD timeoutMs,
                    std::string* last);

// A visible top-level window of the process with this class and title.
HWND WaitTopWindow(const AppProcess& app, const char* className, const char* title,
                   DWORD timeoutMs);
bool WaitWindowGone(HWND window, DWORD timeoutMs);
// The program's thread has handled everything posted to it before.
bool SyncWithApp(const AppProcess& app);
// Waits for the process to end; false if it still runs.
bool WaitExit(const AppProcess& app, DWORD timeoutMs, DWORD* exitCode);
