#include "cli/interrupts.h"

#include <atomic>
#include <csignal>
#include <cstdlib>

#include "cli/analysis_session.h"
#include "cli/safe_file.h"
#include "platform/win.h"

namespace {

std::atomic<int> g_exitCode{0};

// The first interrupt lets the analysis stop at its next step and a map
// being written finish whole; a second one does not wait: whatever is still
// being written is removed, never left half-written.
void Interrupt(int code) {
  int none = 0;
  if (!g_exitCode.compare_exchange_strong(none, code)) {
    RemoveTemporaryFiles();
    std::_Exit(none);
  }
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
