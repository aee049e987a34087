// State shared between the UI thread and the solver thread. No lock guards
// it. Phase and progress are atomic, read while the solver writes them.
// The rest is plain memory and safe only through the hand-off: the solver
// writes g_conductance and the node table before it posts WM_SOLVER_DONE,
// and the UI thread reads them only after that message arrives (posting
// and receiving a message orders the memory between the threads); a new
// analysis resets them only once the old solver has stopped
// (analysis_run.cpp).
#pragma once
#include <atomic>
#include <cstdint>

#include "analysis/conductor_grid.h"
#include "analysis/node_table.h"
#include "platform/win.h"

#define WM_SOLVER_DONE (WM_USER + 1)
#define WM_SOLVER_NOMEM (WM_USER + 2)

extern ConductorGrid* g_grid;
extern NodeRecord* g_nodes;
extern std::int32_t g_nodeCount;
// 0 building the matrix, 1 elimination, 2 back substitution, 3 done.
extern std::atomic<signed char> g_solverPhase;
extern std::atomic<float> g_progress;
extern float g_conductance;  // -1.0 until the solver stores it

// The solver stores g_progress only through this: one relaxed store, then a
// call of g_progressWatcher if a test has set one (null otherwise), so that
// every single value can be observed.
void StoreProgress(float value);
extern void (*g_progressWatcher)(float value);

// The hand-shake that lets a new analysis start while a solver thread still
// runs (analysis_run.cpp explains it).
extern std::atomic<bool> g_solverRunning;    // set at launch, cleared as the thread's last act
extern std::atomic<bool> g_solverAbandoned;  // a newer analysis wants the shared state
extern std::atomic<NodeRecord*> g_handedOverTable;       // the table of the current WM_SOLVER_DONE
extern std::atomic<std::int64_t> g_pendingOutOfMemory;  // node count of the current WM_SOLVER_NOMEM, or -1
