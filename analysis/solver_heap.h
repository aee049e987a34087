// Every block the solver thread allocates or releases goes through here, so
// that a test can exhaust the heap at a chosen allocation and watch the
// releases. Replacements must hand out blocks that free() can release: the
// node table outlives the thread and is freed by the UI thread.
#pragma once
#include <cstddef>

struct SolverHeap {
  void* (*allocate)(std::size_t bytes);                          // uncleared
  void* (*allocateZeroed)(std::size_t count, std::size_t size);  // like calloc
  void (*release)(void* block);
};

// malloc, calloc and free unless a test has replaced them.
extern SolverHeap g_solverHeap;
