// Every block the solver thread allocates or releases goes through here, so
// that a test can exhaust the heap at a chosen allocation and watch the
// releases. Replacements of `allocate` must hand out blocks that free() can
// release: the node table outlives the thread and is freed by the UI thread.
#pragma once
#include <cstddef>
#include <cstdint>

struct SolverHeap {
  void* (*allocate)(std::size_t bytes);  // uncleared
  // One matrix row of `count` doubles, zero-filled.
  double* (*allocateRow)(std::size_t count);
  void (*releaseRow)(double* values, std::size_t count);
  void (*release)(void* block);
};

// The run-time's heap, unless a test has replaced it.
extern SolverHeap g_solverHeap;

// `count` uncleared values of T from g_solverHeap, null when it has no room.
// A count of 0 takes room for one value: every call is one allocation that
// succeeds or fails the same way, and null always means the heap ran out.
template <typename T>
T* Take(std::int64_t count) {
  return static_cast<T*>(g_solverHeap.allocate(static_cast<std::size_t>(count > 0 ? count : 1) * sizeof(T)));
}

// Gives a block from Take back, if there is one, and forgets it.
template <typename T>
void Release(T*& block) {
  if (block != nullptr) g_solverHeap.release(block);
  block = nullptr;
}
