// Ctrl+C, SIGTERM and, on Windows, Ctrl+Break: the running analysis stops
// at its next step, no later picture starts, and the program ends with the
// shell's code for the signal once what was finished is printed.
#pragma once

void InstallInterruptHandlers();
// 130 after Ctrl+C or Ctrl+Break, 143 after SIGTERM; 0 when none came.
int InterruptExitCode();
