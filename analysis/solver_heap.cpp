#include "analysis/solver_heap.h"

#include <cstdlib>

static void* AllocateBlock(std::size_t bytes) { return std::malloc(bytes); }

// A row holds only its window, a few hundred doubles, all of which the
// elimination reads: clearing them up front costs no more than the first
// touch would.
static double* AllocateRow(std::size_t count) { return static_cast<double*>(std::calloc(count, sizeof(double))); }

static void ReleaseRow(double* values, std::size_t) { std::free(values); }

static void ReleaseBlock(void* block) { std::free(block); }

SolverHeap g_solverHeap = {AllocateBlock, AllocateRow, ReleaseRow, ReleaseBlock};
