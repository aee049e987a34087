#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include "analysis/solver_heap.h"

#ifdef VELLUMOX_OWN_MAPPINGS
#include <cerrno>
#include <sys/mman.h>

#include <fstream>
#include <sstream>
#include <string>
#endif

namespace {

#ifdef VELLUMOX_OWN_MAPPINGS
// Whether the page holding `at` is still in the address space.
bool Mapped(const void* at) {
  void* page = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(at) & ~std::uintptr_t{4095});
  return msync(page, 4096, MS_ASYNC) == 0 || errno != ENOMEM;
}

// The kernel's THPeligible for the mapping that holds `at`: 1 where huge
// pages may back it, 0 where not, -1 when /proc does not say.
int EligibleForHugePages(const void* at) {
  const auto address = reinterpret_cast<std::uintptr_t>(at);
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> start >> dash >> end && dash == '-') {
      inside = start <= address && address < end;
    } else if (inside && line.rfind("THPeligible:", 0) == 0) {
      return std::stoi(line.substr(12));
    }
  }
  return -1;
}

// The system's setting: "always", "madvise" or "never" in brackets.
bool HugePagesOnRequest() {
  std::ifstream enabled("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string setting;
  std::getline(enabled, setting);
  return setting.find("[always]") != std::string::npos || setting.find("[madvise]") != std::string::npos;
}
#endif

struct Written {
  unsigned char* bytes;
  std::size_t size;
  unsigned char mark;
};

// Sizes around the shared mappings' cut and the own mappings' threshold.
const std::size_t kSizes[] = {1, 63, 64, 65, 4096, 300000, (std::size_t{1} << 20) - 1, std::size_t{1} << 20,
                              (std::size_t{3} << 20) + 5, 900000, 17};

Written Write(std::size_t size, unsigned char mark) {
  auto* bytes = static_cast<unsigned char*>(g_solverHeap.allocate(size));
  if (bytes != nullptr) {
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(mark + i);
  }
  return {bytes, size, mark};
}

bool StillHolds(const Written& w) {
  for (std::size_t i = 0; i < w.size; ++i) {
    if (w.bytes[i] != static_cast<unsigned char>(w.mark + i)) return false;
  }
  return true;
}

TEST(SolverHeap, EveryBlockHoldsWhatWasWrittenUntilItIsReleasedInAnyOrder) {
  std::vector<Written> live;
  for (int k = 0; k < 60; ++k) {
    live.push_back(Write(kSizes[k % (sizeof kSizes / sizeof kSizes[0])], static_cast<unsigned char>(k * 7)));
    ASSERT_NE(live.back().bytes, nullptr) << "block " << k;
  }
  // Every third of what is left, then the rest, checking the others each time.
  std::uint32_t pick = 12345;
  while (!live.empty()) {
    for (const Written& w : live) ASSERT_TRUE(StillHolds(w)) << "a block of " << w.size << " bytes changed";
    pick = pick * 1103515245u + 12345u;
    const std::size_t at = (pick >> 8) % live.size();
    g_solverHeap.release(live[at].bytes);
    live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
  }
}

TEST(SolverHeap, ABlockOutlivingTheAnalysisGoesBackFromEitherHeap) {
  // A replacement's block (the C library's: given to free(), which the
  // sanitizer build checks), the run-time heap's, and null.
  ReleaseSolverBlock(std::malloc(100));
  ReleaseSolverBlock(g_solverHeap.allocate(100));
  void* large = g_solverHeap.allocate(std::size_t{5} << 20);
  ASSERT_NE(large, nullptr);
  ReleaseSolverBlock(large);
#ifdef VELLUMOX_OWN_MAPPINGS
  EXPECT_FALSE(Mapped(large));
#endif
  ReleaseSolverBlock(nullptr);
}

TEST(SolverHeap, ThreadsAllocateAndReleaseAtOnce) {
  std::vector<std::thread> threads;
  std::vector<int> faults(3, 0);
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([t, &faults] {
      std::vector<Written> held;
      for (int k = 0; k < 400; ++k) {
        held.push_back(Write(kSizes[(k + t) % 7] % 70000 + 1, static_cast<unsigned char>(k + 31 * t)));
        if (held.back().bytes == nullptr) {
          ++faults[t];
          held.pop_back();
        }
        if (held.size() > 5) {
          if (!StillHolds(held.front())) ++faults[t];
          g_solverHeap.release(held.front().bytes);
          held.erase(held.begin());
        }
      }
      for (const Written& w : held) {
        if (!StillHolds(w)) ++faults[t];
        g_solverHeap.release(w.bytes);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(faults, std::vector<int>(3, 0));
}

#ifdef VELLUMOX_OWN_MAPPINGS
TEST(SolverHeap, MemoryGoesBackToTheSystemWithTheLastBlockOfItsMapping) {
  void* large = g_solverHeap.allocate(std::size_t{3} << 20);
  ASSERT_NE(large, nullptr);
  EXPECT_TRUE(Mapped(large));
  g_solverHeap.release(large);
  EXPECT_FALSE(Mapped(large));

  // Small blocks one after another, two to a shared mapping: a block that
  // does not follow the one before it opens a fresh mapping (the first may
  // finish one an earlier test left), which then holds only the blocks
  // after it up to the next such start.
  constexpr std::size_t SMALL = 900000;
  constexpr std::size_t TAKEN = 900032;  // rounded up to a multiple of 64
  std::vector<char*> blocks;
  for (int k = 0; k < 20; ++k) blocks.push_back(static_cast<char*>(g_solverHeap.allocate(SMALL)));
  std::vector<int> starts;
  for (int k = 1; k < 20; ++k) {
    if (blocks[k] != blocks[k - 1] + TAKEN) starts.push_back(k);
  }
  ASSERT_GE(starts.size(), 2u);
  const int first = starts[0];
  const int end = starts[1];
  ASSERT_GE(end - first, 2);
  for (int k = first; k < end - 1; ++k) {
    g_solverHeap.release(blocks[k]);
    EXPECT_TRUE(Mapped(blocks[first])) << "with " << end - 1 - k << " blocks left in it";
  }
  g_solverHeap.release(blocks[end - 1]);
  EXPECT_FALSE(Mapped(blocks[first]));
  for (int k = 0; k < 20; ++k) {
    if (k < first || k >= end) g_solverHeap.release(blocks[k]);
  }
}

TEST(SolverHeap, NoBlockIsOnHugePages) {
  if (EligibleForHugePages(&kSizes) < 0) GTEST_SKIP() << "/proc/self/smaps gives no THPeligible";
  if (!HugePagesOnRequest()) GTEST_SKIP() << "the system gives no huge pages";
  constexpr std::size_t LARGE = (std::size_t{300} << 20) + 12345;
  auto* large = static_cast<unsigned char*>(g_solverHeap.allocate(LARGE));
  auto* own = static_cast<unsigned char*>(g_solverHeap.allocate(std::size_t{3} << 20));
  auto* small = static_cast<unsigned char*>(g_solverHeap.allocate(5000));
  ASSERT_NE(large, nullptr);
  ASSERT_NE(own, nullptr);
  ASSERT_NE(small, nullptr);
  large[0] = 1;
  large[LARGE - 1] = 2;
  own[0] = small[0] = 3;
  for (const unsigned char* at : {large, large + LARGE - 1, own, small}) {
    EXPECT_EQ(EligibleForHugePages(at), 0) << static_cast<const void*>(at);
  }
  EXPECT_EQ(large[0] + large[LARGE - 1] + own[0] + small[0], 9);
  g_solverHeap.release(large);
  g_solverHeap.release(own);
  g_solverHeap.release(small);
  EXPECT_FALSE(Mapped(large));
  EXPECT_FALSE(Mapped(own));
}
#endif

}  // namespace
