// Every block the solver thread allocates or releases goes through here, so
// that a test can exhaust the heap at a chosen allocation and watch the
// releases. Replacements of `allocate` must hand out blocks that free() can
// release: the node table outlives the thread and is freed by the UI thread.
#pragma once
#include <cstddef>

struct SolverHeap {
  void* (*allocate)(std::size_t bytes);  // uncleared
  // One matrix row of `count` doubles, zero-filled.
  double* (*allocateRow)(std::size_t count);
  void (*releaseRow)(double* values, std::size_t count);
  void (*release)(void* block);
};

// The run-time's heap, unless a test has replaced it.
extern SolverHeap g_solverHeap;
