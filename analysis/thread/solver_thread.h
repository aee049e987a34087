// The window program's solver thread: the only place that reports an
// analysis to the window, by WM_SOLVER_DONE or WM_SOLVER_NOMEM.
#pragma once
#include <cstdint>

#include "platform/win.h"

// The thread procedure: `window` is the HWND to post WM_SOLVER_DONE or
// WM_SOLVER_NOMEM to.
void SolverThread(void* window);

// The out-of-memory exit, once nothing of the analysis is allocated any
// more: phase 0 (the picture stands unanalysed), WM_SOLVER_NOMEM with the
// full node count, and the freed heap returned to the system. Nothing is
// posted for an abandoned analysis.
void TakeOutOfMemoryExit(std::int32_t nodeCount, HWND window);
