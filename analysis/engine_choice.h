// Which engine solves an analysis: the exact elimination for small
// pictures, where its cost is small and its bits are the plain elimination's;
// nested dissection for everything larger.
#pragma once
#include <cstdint>

enum SolverEngine : int {
  ENGINE_AUTO,    // by the node count
  ENGINE_EXACT,   // row-by-row elimination with partial pivoting
  ENGINE_SPARSE,  // nested dissection and multifrontal Cholesky
};

// Pictures up to this many nodes take the exact engine under ENGINE_AUTO.
constexpr std::int32_t EXACT_ENGINE_MAX_NODES = 10000;

// Set on the UI thread before an analysis starts; read by its solver thread.
extern SolverEngine g_solverEngine;  // ENGINE_AUTO unless the CLI says otherwise
extern int g_solverThreads;          // threads of the sparse engine; 0: one per core

// The engine that takes a picture of `nodeCount` nodes under g_solverEngine.
SolverEngine EngineFor(std::int32_t nodeCount);
// "exact" or "sparse".
const char* EngineName(SolverEngine engine);
