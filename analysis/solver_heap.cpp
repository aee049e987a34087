#include "analysis/solver_heap.h"

#include <cstdlib>

#ifdef VELLUMOX_OWN_MAPPINGS
#include <sys/mman.h>

#include <mutex>
#endif

// On Linux the blocks are mappings of the heap's own, on 4 KiB pages. Its
// invariants:
//
//  1. Every block the engines write is written once, fresh, a fault per
//     4 KiB page. No block is on huge pages: a fault per 2 MiB is quicker
//     only where the memory was freed moments before, and the virtual
//     machines this runs on give free memory back to their host within 2 s,
//     after which a huge page's first touch costs 3.8 to 5.7 ms against
//     0.85 to 0.95 ms for its 512 small pages (0.11 ms when it is warm).
//     A user's run after a pause meets that memory. The whole run in a
//     child, 3 s after the last, on huge pages against small: walls-100k
//     77 to 103 ms -> 35 to 55, walls-250k 219 to 266 -> 126 to 143,
//     block-1M 1.13 to 1.25 s -> 0.52 to 0.60. Back to back, where huge
//     pages find warm memory, small ones cost a little (medians of
//     fourteen): walls-100k 30 -> 36 ms, block-1M 0.45 -> 0.52 s.
//  2. A block of OWN_MAPPING_FROM or more is a mapping of its own: releasing
//     it gives its pages back at once (the ordering's scratch does not stay
//     resident through the factorisation).
//  3. Smaller blocks are cut one after another from a shared mapping of
//     SHARED_BYTES, which counts the blocks it holds and is unmapped when
//     its last one is released. Room a released block leaves is not
//     reused before its mapping empties.
//  4. Every mapping is in the table below; a block found in none came from
//     the C library (the table was full, or a test's heap handed it out)
//     and goes back to it.
//  5. One lock guards the table: the engines' threads allocate and release.
#ifdef VELLUMOX_OWN_MAPPINGS
namespace {

constexpr std::size_t SHARED_BYTES = std::size_t{2} << 20;
constexpr std::size_t OWN_MAPPING_FROM = SHARED_BYTES / 2;
constexpr std::size_t SHARED_ALIGNMENT = 64;
constexpr int MOST_MAPPINGS = 1024;

struct Mapping {
  char* base;
  std::size_t bytes;
  std::int64_t blocks;  // shared: the blocks it holds; a block's own: -1
};

std::mutex g_lock;
Mapping g_mappings[MOST_MAPPINGS];
int g_mappingCount = 0;
int g_shared = -1;           // the shared mapping blocks are cut from, or none
std::size_t g_sharedUsed = 0;

// A new entry of the table for a fresh mapping of `bytes`; -1 when the
// table is full or the mapping failed (*full tells which).
int AddMapping(std::size_t bytes, std::int64_t blocks, bool* full) {
  *full = g_mappingCount == MOST_MAPPINGS;
  if (*full) return -1;
  void* base = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) return -1;
  // Where the system puts every mapping on huge pages, not these (rule 1).
  madvise(base, bytes, MADV_NOHUGEPAGE);
  g_mappings[g_mappingCount] = {static_cast<char*>(base), bytes, blocks};
  return g_mappingCount++;
}

void RemoveMapping(int m) {
  munmap(g_mappings[m].base, g_mappings[m].bytes);
  --g_mappingCount;
  if (g_shared == m) {
    g_shared = -1;
  } else if (g_shared == g_mappingCount) {
    g_shared = m;
  }
  g_mappings[m] = g_mappings[g_mappingCount];
}

void* AllocateBlock(std::size_t bytes) {
  const std::lock_guard<std::mutex> hold(g_lock);
  bool full = false;
  if (bytes >= OWN_MAPPING_FROM) {
    const int m = AddMapping(bytes, -1, &full);
    return m >= 0 ? g_mappings[m].base : full ? std::malloc(bytes) : nullptr;
  }
  const std::size_t taken = (bytes + SHARED_ALIGNMENT - 1) / SHARED_ALIGNMENT * SHARED_ALIGNMENT;
  if (g_shared < 0 || g_sharedUsed + taken > SHARED_BYTES) {
    // The one before stays until its last block goes.
    g_shared = AddMapping(SHARED_BYTES, 0, &full);
    g_sharedUsed = 0;
    if (g_shared < 0) return full ? std::malloc(bytes) : nullptr;
  }
  Mapping& shared = g_mappings[g_shared];
  char* block = shared.base + g_sharedUsed;
  g_sharedUsed += taken;
  ++shared.blocks;
  return block;
}

void ReleaseBlock(void* block) {
  const std::lock_guard<std::mutex> hold(g_lock);
  char* at = static_cast<char*>(block);
  for (int m = 0; m < g_mappingCount; ++m) {
    Mapping& mapping = g_mappings[m];
    if (at < mapping.base || at >= mapping.base + mapping.bytes) continue;
    if (mapping.blocks < 0 || --mapping.blocks == 0) RemoveMapping(m);
    return;
  }
  std::free(block);
}

}  // namespace
#else
static void* AllocateBlock(std::size_t bytes) { return std::malloc(bytes); }

static void ReleaseBlock(void* block) { std::free(block); }
#endif

// A row holds only its window, a few hundred doubles, all of which the
// elimination reads: clearing them up front costs no more than the first
// touch would.
static double* AllocateRow(std::size_t count) { return static_cast<double*>(std::calloc(count, sizeof(double))); }

static void ReleaseRow(double* values, std::size_t) { std::free(values); }

SolverHeap g_solverHeap = {AllocateBlock, AllocateRow, ReleaseRow, ReleaseBlock};

void ReleaseSolverBlock(void* block) { ReleaseBlock(block); }
