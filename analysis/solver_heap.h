// Every block the solver thread allocates or releases goes through here, so
// that a test can exhaust the heap at a chosen allocation and watch the
// releases. Its blocks are not the C library's: they go back through
// `release`, or, for the node table and the unrounded potentials, which
// outlive the analysis, through ReleaseSolverBlock. Replacements of
// `allocate` must hand out blocks of the C library's heap (malloc).
#pragma once
#include <cstddef>
#include <cstdint>

// On Linux the heap maps its blocks itself (solver_heap.cpp); elsewhere,
// and where AddressSanitizer checks the C library's blocks, it passes them on.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELLUMOX_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && !defined(__SANITIZE_ADDRESS__) && \
    !defined(VELLUMOX_ADDRESS_SANITIZER)
#define VELLUMOX_OWN_MAPPINGS 1
#endif

struct SolverHeap {
  void* (*allocate)(std::size_t bytes);  // uncleared
  // One matrix row of `count` doubles, zero-filled.
  double* (*allocateRow)(std::size_t count);
  void (*releaseRow)(double* values, std::size_t count);
  void (*release)(void* block);
};

// The run-time's heap, unless a test has replaced it.
extern SolverHeap g_solverHeap;

// Gives back a block that outlived the analysis, whichever heap handed it
// out: the run-time's or a replacement's. Null is ignored.
void ReleaseSolverBlock(void* block);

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
