/*
 * Defines the shared analysis state once, starting with no grid, no result and no solver running.
 */
#include "analysis/thread/shared_state.h"

ConductorGrid* g_grid = nullptr;
NodeRecord* g_nodes = nullptr;
std::int32_t g_nodeCount = 0;
std::atomic<signed char> g_solverPhase{0};
std::atomic<float> g_progress{0.0f};
float g_conductance = -1.0f;

void (*g_progressWatcher)(float value) = nullptr;

std::atomic<bool> g_solverRunning{false};
std::atomic<bool> g_solverAbandoned{false};
std::atomic<NodeRecord*> g_handedOverTable{nullptr};
std::atomic<std::int64_t> g_pendingOutOfMemory{-1};

void StoreProgress(float value) {
  // Stored before the call, so a watcher that reads g_progress sees this value.
  g_progress.store(value, std::memory_order_relaxed);
  if (g_progressWatcher != nullptr) g_progressWatcher(value);
}
