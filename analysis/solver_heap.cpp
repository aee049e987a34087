#include "analysis/solver_heap.h"

#include <cstdlib>

static void* AllocateBlock(std::size_t bytes) { return std::malloc(bytes); }
static void* AllocateZeroedBlock(std::size_t count, std::size_t size) { return std::calloc(count, size); }
static void ReleaseBlock(void* block) { std::free(block); }

SolverHeap g_solverHeap = {AllocateBlock, AllocateZeroedBlock, ReleaseBlock};
