/*
 * An explicit request wins; under ENGINE_AUTO 10000 nodes still go to the exact engine, 10001 to
 * the sparse one.
 */
#include "analysis/engine_choice.h"

SolverEngine g_solverEngine = ENGINE_AUTO;
int g_solverThreads = 0;

SolverEngine EngineFor(SolverEngine requested, std::int32_t nodeCount) {
  if (requested != ENGINE_AUTO) return requested;
  return nodeCount <= EXACT_ENGINE_MAX_NODES ? ENGINE_EXACT : ENGINE_SPARSE;
}

const char* EngineName(SolverEngine engine) { return engine == ENGINE_SPARSE ? "sparse" : "exact"; }
