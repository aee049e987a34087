#include "analysis/solver_heap.h"

#include <cstdlib>

#include "platform/win.h"

static void* AllocateBlock(std::size_t bytes) { return std::malloc(bytes); }

// A row is n + 1 doubles of which the solver touches only the band and the
// right-hand side. The system's fresh pages are zero without being written,
// so the rest of the row never becomes resident. The run-time's calloc
// clears rows below its large-block threshold with a full write, which
// would make the whole n x n matrix resident.
static double* AllocateRow(std::size_t count) {
  if (count > SIZE_MAX / sizeof(double)) return nullptr;
  return static_cast<double*>(
      VirtualAlloc(nullptr, count * sizeof(double), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
}

static void ReleaseRow(double* values, std::size_t) {
  if (values != nullptr) VirtualFree(values, 0, MEM_RELEASE);
}

static void ReleaseBlock(void* block) { std::free(block); }

SolverHeap g_solverHeap = {AllocateBlock, AllocateRow, ReleaseRow, ReleaseBlock};
