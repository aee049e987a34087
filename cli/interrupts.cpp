/*
 * Turns signals and console events into an exit code and the flag that stops the analysis.
 */
#include "cli/interrupts.h"

#include <atomic>
#include <csignal>

#include "cli/analysis_session.h"
#include "platform/win.h"

namespace {

std::atomic<int> g_exitCode{0};

void Interrupt(int code) {
  int none = 0;
  // Only a 0 is replaced, so the first interrupt wins: Ctrl+C followed by SIGTERM stays 130. The
  // code is set before the flag, so whoever sees the flag finds a code.
  g_exitCode.compare_exchange_strong(none, code);
  g_interrupted.store(true);
}

#ifdef _WIN32
// Runs on a thread of its own that the console starts.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  Interrupt(130);
  return TRUE;
}
#endif

extern "C" void OnSignal(int signal) { Interrupt(signal == SIGTERM ? 143 : 130); }

}  // namespace

void InstallInterruptHandlers() {
#ifdef _WIN32
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
#endif
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
}

int InterruptExitCode() { return g_exitCode.load(); }
