#include "analysis/solver_heap.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/win.h"

static void* AllocateBlock(std::size_t bytes) { return std::malloc(bytes); }

// A row is n + 1 doubles of which the solver touches only the band and the
// right-hand side. The system's fresh pages are zero without being written,
// so the rest of a row never becomes resident. (The run-time's calloc
// clears rows below its large-block threshold with a full write, which
// would make the whole n x n matrix resident.) Rows are carved one after
// another from large blocks of such pages, since a mapping of its own per
// row cost a third of a small picture's solve in the system calls alone; a
// block goes back to the system with the last of its rows.
namespace {

constexpr std::size_t kBlockBytes = std::size_t{64} << 20;
constexpr std::size_t kRowAlignment = 64;  // a cache line

struct RowBlock {
  std::size_t size;
  std::size_t used;
  std::size_t liveRows;
};

// Rows are taken and returned per row, never per column: a lock is cheap
// here, and it keeps any two threads that assemble rows apart.
std::mutex g_rowBlocksLock;
std::map<char*, RowBlock> g_rowBlocks;  // by base address
char* g_openBlock = nullptr;            // where the next small row is carved

char* MapBlock(std::size_t bytes) {
  char* base = static_cast<char*>(VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  if (base != nullptr) g_rowBlocks.emplace(base, RowBlock{bytes, 0, 0});
  return base;
}

}  // namespace

static double* AllocateRow(std::size_t count) {
  if (count > (SIZE_MAX - kRowAlignment) / sizeof(double)) return nullptr;
  const std::size_t bytes = (count * sizeof(double) + kRowAlignment - 1) & ~(kRowAlignment - 1);
  std::lock_guard<std::mutex> hold(g_rowBlocksLock);
  char* base = nullptr;
  if (bytes > kBlockBytes / 4) {
    base = MapBlock(bytes);  // a large row: a block of its own
  } else {
    const auto open = g_rowBlocks.find(g_openBlock);
    if (open == g_rowBlocks.end() || open->second.used + bytes > open->second.size) {
      g_openBlock = MapBlock(kBlockBytes);
    }
    base = g_openBlock;
  }
  if (base == nullptr) return nullptr;
  RowBlock& block = g_rowBlocks.at(base);
  char* row = base + block.used;
  block.used += bytes;
  ++block.liveRows;
  return reinterpret_cast<double*>(row);
}

static void ReleaseRow(double* values, std::size_t) {
  if (values == nullptr) return;
  std::lock_guard<std::mutex> hold(g_rowBlocksLock);
  auto block = g_rowBlocks.upper_bound(reinterpret_cast<char*>(values));
  if (block == g_rowBlocks.begin()) return;
  --block;
  if (--block->second.liveRows > 0) return;
  if (block->first == g_openBlock) g_openBlock = nullptr;
  VirtualFree(block->first, 0, MEM_RELEASE);
  g_rowBlocks.erase(block);
}

static void ReleaseBlock(void* block) { std::free(block); }

SolverHeap g_solverHeap = {AllocateBlock, AllocateRow, ReleaseRow, ReleaseBlock};
