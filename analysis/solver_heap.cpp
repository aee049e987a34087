#include "analysis/solver_heap.h"

#include <cstdlib>

#ifdef VELLUMOX_OWN_MAPPINGS
#include <sys/mman.h>

#include <mutex>
#endif

// On Linux the blocks are mappings of the heap's own, backed by huge pages
// where the kernel gives them. Its invariants:
//
//  1. Every block the engines write is written once, fresh: on 4 KiB pages
//     that is a fault per page, which took about a quarter of the sparse
//     engine's time, and the C library's heap hands back room that earlier
//     blocks have touched in part, where no huge page can go.
//  2. A block of half a huge page or more is a mapping of its own, rounded
//     up to whole huge pages and aligned to them: one fault per 2 MiB, and
//     releasing it gives its pages back at once (the ordering's scratch
//     does not stay resident through the factorisation).
//  3. Smaller blocks are cut one after another from a shared mapping of
//     SHARED_BYTES, which counts the blocks it holds and is unmapped when
//     its last one is released. Room a released block leaves is not
//     reused before its mapping empties.
//  4. A shared mapping opened while another is live is backed by huge
//     pages: the dozens of small tables of a large analysis share a few
//     instead of taking hundreds of small ones. The first is not: a small
//     analysis fills only part of it, and a huge page is paid whole at its
//     first touch (where the host has taken the memory back, milliseconds
//     each, more than a small analysis takes in all: holes-20k's median
//     3.3 ms became 7.5 to 11.9 ms in three benchmark runs of four
//     pictures, against 3.8 ms with its first mapping on 4 KiB pages).
//  5. Every mapping is in the table below; a block found in none came from
//     the C library (the table was full, or a test's heap handed it out)
//     and goes back to it.
//  6. One lock guards the table: the engines' threads allocate and release.
//  7. A block of SMALL_PAGES_FROM or more (the factor of a picture of
//     millions of squares) is on 4 KiB pages. It takes a second or more to
//     fill, and the host takes back free memory every 2 s, so a good part of
//     its huge pages would come from memory taken back, whose first touch
//     costs 3.6 to 4.2 ms a huge page, against 0.55 ms for 512 small pages
//     (0.05 ms for a huge page the host has not taken). Measured: a single
//     run 4 s after the last, the factorisation of block-4M 3.0 s -> 1.4 to
//     1.5 s, walls-4M 1.4 to 1.5 s -> 0.6 s, layout-4M 1.7 to 1.8 s -> 0.8
//     s; back to back, holes-4M's 0.47 to 1.42 s -> 0.63 to 0.67 s, so
//     steadier but slower where the last run's memory was warm; block-16M on
//     two threads, alternating, 7.6 to 11.5 s -> 8.1 to 8.9 s. The blocks
//     below it, block-1M's factor (180 MB) among them, are written quickly
//     enough to find the memory the last run freed: back to back, block-1M's
//     factorisation takes 190 to 240 ms on huge pages, 240 to 270 on small
//     ones.
#ifdef VELLUMOX_OWN_MAPPINGS
namespace {

constexpr std::size_t HUGE_PAGE = std::size_t{2} << 20;
constexpr std::size_t SHARED_BYTES = HUGE_PAGE;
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
int g_sharedMappings = 0;    // shared mappings in the table

// `bytes` (whole huge pages) aligned to a huge page, or null; asked to be
// backed by huge pages when `huge`, by 4 KiB pages otherwise.
char* MapAligned(std::size_t bytes, bool huge) {
  void* wide = mmap(nullptr, bytes + HUGE_PAGE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (wide == MAP_FAILED) return nullptr;
  char* start = static_cast<char*>(wide);
  char* base = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(start) + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1));
  if (base > start) munmap(start, static_cast<std::size_t>(base - start));
  char* end = base + bytes;
  if (start + bytes + HUGE_PAGE > end) munmap(end, static_cast<std::size_t>(start + bytes + HUGE_PAGE - end));
  madvise(base, bytes, huge ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
  return base;
}

// A new entry of the table for a fresh mapping of `bytes`; -1 when the
// table is full or the mapping failed (*full tells which).
int AddMapping(std::size_t bytes, std::int64_t blocks, bool huge, bool* full) {
  *full = g_mappingCount == MOST_MAPPINGS;
  if (*full) return -1;
  char* base = MapAligned(bytes, huge);
  if (base == nullptr) return -1;
  if (blocks >= 0) ++g_sharedMappings;
  g_mappings[g_mappingCount] = {base, bytes, blocks};
  return g_mappingCount++;
}

void RemoveMapping(int m) {
  if (g_mappings[m].blocks >= 0) --g_sharedMappings;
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
  if (bytes >= HUGE_PAGE / 2) {
    const int m = AddMapping((bytes + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE, -1, bytes < SMALL_PAGES_FROM, &full);
    return m >= 0 ? g_mappings[m].base : full ? std::malloc(bytes) : nullptr;
  }
  const std::size_t taken = (bytes + SHARED_ALIGNMENT - 1) / SHARED_ALIGNMENT * SHARED_ALIGNMENT;
  if (g_shared < 0 || g_sharedUsed + taken > SHARED_BYTES) {
    // The one before stays until its last block goes.
    g_shared = AddMapping(SHARED_BYTES, 0, g_sharedMappings > 0, &full);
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
