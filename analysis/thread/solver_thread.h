#pragma once

// The thread procedure: `window` is the HWND to post WM_SOLVER_DONE or
// WM_SOLVER_NOMEM to.
void SolverThread(void* window);
