/*
 * Holds the analysis state as process-wide globals, of which only phase and progress are atomic.
 */
#include "analysis/shared_state.h"

ConductorGrid* g_grid = nullptr;
NodeRecord* g_nodes = nullptr;
std::int32_t g_nodeCount = 0;
std::atomic<signed char> g_solverPhase{0};
std::atomic<float> g_progress{0.0f};
float g_conductance = -1.0f;

void (*g_progressWatcher)(float value) = nullptr;

void StoreProgress(float value) {
  // Relaxed order publishes the number alone, no other data; the watcher then runs on the storing
  // thread.
  g_progress.store(value, std::memory_order_relaxed);
  if (g_progressWatcher != nullptr) g_progressWatcher(value);
}
