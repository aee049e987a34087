#include "analysis/engine_choice.h"

SolverEngine g_solverEngine = ENGINE_AUTO;
int g_solverThreads = 0;

SolverEngine EngineFor(std::int32_t nodeCount) {
  if (g_solverEngine != ENGINE_AUTO) return g_solverEngine;
  return nodeCount <= EXACT_ENGINE_MAX_NODES ? ENGINE_EXACT : ENGINE_SPARSE;
}

const char* EngineName(SolverEngine engine) { return engine == ENGINE_SPARSE ? "sparse" : "exact"; }
