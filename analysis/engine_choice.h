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

// The window program's choice, read by its solver thread: set on the UI
// thread before an analysis starts (only the benchmark changes them).
extern SolverEngine g_solverEngine;  // ENGINE_AUTO
extern int g_solverThreads;          // threads of the sparse engine; 0: one per processor

// The engine that takes a picture of `nodeCount` nodes when `requested` is asked for.
SolverEngine EngineFor(SolverEngine requested, std::int32_t nodeCount);
// "exact" or "sparse".
const char* EngineName(SolverEngine engine);
