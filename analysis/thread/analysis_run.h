// Starting an analysis and accepting its result: the steps the window
// program and the CLI share.
#pragma once
#include "platform/win.h"

// Stops a solver thread that still runs, resets the shared state, releases
// the previous grid and node table and builds the grid of g_leftImage into
// g_grid (null when nothing conducts).
void PrepareAnalysis();
// Starts SolverThread for g_grid posting to `window`; nothing without a grid.
// A thread that cannot start posts WM_SOLVER_NOMEM, as the solver would.
void LaunchSolverThread(HWND window);
// WM_SOLVER_DONE: publishes the node table as g_nodes / g_nodeCount when it
// belongs to the current analysis, releases it otherwise. True if published.
bool AcceptSolverResult(WPARAM wParam, LPARAM lParam);
// WM_SOLVER_NOMEM: true when the message belongs to the current analysis
// and the error box is due; false for a superseded analysis's message.
bool AcceptOutOfMemory(WPARAM wParam);
