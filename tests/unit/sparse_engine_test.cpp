// The sparse engine against the exact one and a long-double solve; the
// same bits on every thread count, vector width and panel width; out of
// memory and abandon.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "analysis/thread/analysis_run.h"
#include "analysis/engine_choice.h"
#include "analysis/evaluation.h"
#include "analysis/vector_width.h"
#include "analysis/thread/shared_state.h"
#include "analysis/solver_heap.h"
#include "analysis/sparse/leaf_patterns.h"
#include "analysis/sparse/multifrontal.h"
#include "analysis/sparse/nested_dissection.h"
#include "analysis/sparse/sparse_engine.h"
#include "host/host_window.h"
#include "image/image_surface.h"
#include "res/sample_bitmap.h"
#include "tests/support/generated_pictures.h"
#include "tests/support/picture_builders.h"
#include "tests/unit/analysis_helpers.h"

namespace {

struct SparseRun {
  // These defaults are what a picture without conductor yields: the outcome is not OUTCOME_SOLVED,
  // so Agrees rejects such a run instead of comparing empty vectors.
  EngineOutcome outcome = OUTCOME_NO_MEMORY;
  std::vector<NodeRecord> nodes;  // after the evaluation
  std::vector<double> unrounded;
  float conductance = -1.0f;
};

SparseRun RunSparse(int threads) {
  SparseRun run;
  ConductorGrid* grid = BuildConductorGrid();
  if (grid == nullptr) return run;
  const std::int32_t n = grid->nodeCount;
  NodeRecord* table = BuildNodeTable(grid);
  run.unrounded.assign(n, std::numeric_limits<double>::quiet_NaN());
  run.outcome = SolveSparse(grid, table, n, threads, SolverControl{}, run.unrounded.data());
  run.conductance = EvaluatePotentials(table, n);
  run.nodes.assign(table, table + n);
  ReleaseSolverBlock(table);
  std::free(grid);
  return run;
}

// The potentials of the nodes of `nodes` that a terminal determines, by
// Gaussian elimination with partial pivoting in long double; NaN for the
// others (marked -1.0 in `exact`).
std::vector<long double> LongDoubleSolution(const std::vector<NodeRecord>& exact) {
  const std::int32_t n = static_cast<std::int32_t>(exact.size());
  // Maps a node to the number of its unknown. Floating nodes keep -1 and get no equation, since
  // their rows would make the system singular.
  std::vector<std::int32_t> index(n, -1);
  std::int32_t m = 0;
  for (std::int32_t k = 0; k < n; ++k) {
    if (exact[k].potential != -1.0f) index[k] = m++;
  }
  // A dense matrix of m rows, with the right-hand side in column m. At the 700 nodes Agrees
  // allows, that is at most 700 * 701 = 490,700 elements.
  std::vector<long double> a(static_cast<std::size_t>(m) * (m + 1), 0.0L);
  auto at = [&](std::int32_t i, std::int32_t j) -> long double& { return a[static_cast<std::size_t>(i) * (m + 1) + j]; };
  for (std::int32_t k = 0; k < n; ++k) {
    if (index[k] < 0) continue;
    const std::int32_t i = index[k];
    // Each conducting neighbour or terminal adds 1 to the diagonal, with red held at 2 and blue at
    // 1. A single pixel between red and blue gives 2x = 2 + 1, so x = 1.5. Other codes add
    // nothing. A neighbouring node must have an unknown of its own, which holds because neighbours
    // are connected to the same terminals.
    for (const std::int32_t code : {exact[k].north, exact[k].south, exact[k].west, exact[k].east}) {
      if (code >= 0) {
        at(i, i) += 1.0L;
        at(i, index[code]) -= 1.0L;
      } else if (code == CELL_RED_TERMINAL) {
        at(i, i) += 1.0L;
        at(i, m) += 2.0L;
      } else if (code == CELL_BLUE_TERMINAL) {
        at(i, i) += 1.0L;
        at(i, m) += 1.0L;
      }
    }
  }
  for (std::int32_t j = 0; j < m; ++j) {
    std::int32_t pivot = j;
    for (std::int32_t i = j + 1; i < m; ++i) {
      // The strict comparison keeps the uppermost of equally large candidates.
      if (std::fabs(at(i, j)) > std::fabs(at(pivot, j))) pivot = i;
    }
    for (std::int32_t c = 0; c <= m; ++c) std::swap(at(j, c), at(pivot, c));
    for (std::int32_t i = j + 1; i < m; ++i) {
      // The factor is stored before the row changes, because the update below starts at column j
      // and overwrites the element it was computed from.
      const long double factor = at(i, j) / at(j, j);
      if (factor == 0.0L) continue;
      for (std::int32_t c = j; c <= m; ++c) at(i, c) -= factor * at(j, c);
    }
  }
  std::vector<long double> y(m);
  // Runs from the last unknown upwards, since each row needs the values of all the unknowns to its
  // right.
  for (std::int32_t i = m - 1; i >= 0; --i) {
    long double value = at(i, m);
    for (std::int32_t c = i + 1; c < m; ++c) value -= at(i, c) * y[c];
    y[i] = value / at(i, i);
  }
  std::vector<long double> solution(n, std::numeric_limits<long double>::quiet_NaN());
  for (std::int32_t k = 0; k < n; ++k) {
    if (index[k] >= 0) solution[k] = y[index[k]];
  }
  return solution;
}

// Floating nodes -1.0 in both; elsewhere the unrounded sparse potential
// within 1e-9 of what rounds to the exact engine's float, and within 1e-9
// of the long-double solution where that is affordable.
::testing::AssertionResult Agrees(const SolvedPicture& exact, const SparseRun& sparse) {
  if (sparse.outcome != OUTCOME_SOLVED) return ::testing::AssertionFailure() << "outcome " << sparse.outcome;
  const std::int32_t n = exact.nodeCount;
  std::vector<long double> reference;
  // The dense elimination grows with the cube of the node count, so larger pictures leave
  // reference empty and are checked against the exact engine alone.
  if (n <= 700) reference = LongDoubleSolution(exact.nodes);
  for (std::int32_t k = 0; k < n; ++k) {
    const float e = exact.nodes[k].potential;
    const double s = sparse.unrounded[k];
    if (e == -1.0f) {
      if (sparse.nodes[k].potential != -1.0f) {
        return ::testing::AssertionFailure() << "node " << k << " floats in the exact engine, sparse " << s;
      }
      continue;
    }
    // Half the distance to the next float is the most that rounding can have moved the exact
    // engine's result. For e = 1.5 the step is about 1.19e-7, so s may differ by about 5.96e-8
    // plus the 1e-9 allowance.
    const double halfStep = (std::nextafter(e, 3.0f) - e) / 2.0;
    // Written as a negated <= so that a NaN fails; a plain > would let it through.
    if (!(std::fabs(s - e) <= halfStep + 1e-9)) {
      return ::testing::AssertionFailure() << "node " << k << ": exact " << e << ", sparse " << s;
    }
    if (!reference.empty() && !(std::fabs(static_cast<long double>(s) - reference[k]) <= 1e-9L)) {
      return ::testing::AssertionFailure() << "node " << k << ": sparse " << s << ", long double "
                                           << static_cast<double>(reference[k]);
    }
  }
  return ::testing::AssertionSuccess();
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  // The sizes are compared first, so memcmp never reads past the shorter vector. NaNs with equal
  // bits count as the same, which suits floating nodes.
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

struct PictureKind {
  const char* name;
  void (*draw)(Rng& rng);
};

// Drawn in turn from one generator: each kind's pictures depend on those
// drawn before it.
const PictureKind kPictureKinds[] = {
    {"blobs", Blobs}, {"strip", Strip}, {"meander", Meander}, {"pieces", Pieces}, {"lines", Lines},
    {"noise", Noise}, {"tiny", Tiny},   {"wide", WideBlock},  {"holes", Holes},
};

// On more threads every subtree the work is split into must give the same
// bits as one thread; small pictures give many differently shaped trees.
TEST(SparseEngine, AgreesWithTheExactEngineOnGeneratedPicturesOnAnyThreadCount) {
  Rng rng(20261216);
  int compared = 0;
  for (int round = 0; round < 12; ++round) {
    for (const PictureKind& kind : kPictureKinds) {
      kind.draw(rng);
      const SolvedPicture exact = SolveLeftImage();
      // Skipped before RunSparse, which would report a picture without conductor as a failure.
      if (exact.nodeCount == 0) continue;
      // Only the single-threaded run is held against the exact engine. The others must match its
      // bits, so its agreement carries over to them.
      const SparseRun one = RunSparse(1);
      EXPECT_TRUE(Agrees(exact, one)) << kind.name << " picture, round " << round << ", " << exact.nodeCount
                                      << " nodes";
      for (const int threads : {2, 3}) {
        EXPECT_TRUE(SameBits(RunSparse(threads).unrounded, one.unrounded))
            << kind.name << " picture, round " << round << ", " << threads << " threads";
      }
      ++compared;
    }
  }
  ClearPicture();
  // 12 rounds of 9 kinds make 108 pictures, so at most 17 may lack conductor.
  EXPECT_GT(compared, 90);
}

// The rows of column j of L below its diagonal for the system of `tree` in
// its order, by the elimination tree: the column's own couplings below it,
// and each earlier column's rows that column j is the first of.
std::vector<std::vector<std::int32_t>> ColumnRows(const EliminationTree& tree, const NodeRecord* nodes) {
  std::vector<std::vector<std::int32_t>> rows(tree.unknowns);
  std::vector<std::vector<std::int32_t>> children(tree.unknowns);
  for (std::int32_t j = 0; j < tree.unknowns; ++j) {
    std::vector<std::int32_t> column;
    const NodeRecord& node = nodes[tree.nodeAt[j]];
    for (const std::int32_t code : {node.north, node.south, node.west, node.east}) {
      if (code >= 0 && tree.position[code] > j) column.push_back(tree.position[code]);
    }
    for (const std::int32_t c : children[j]) {
      for (const std::int32_t r : rows[c]) {
        if (r > j) column.push_back(r);
      }
    }
    std::sort(column.begin(), column.end());
    column.erase(std::unique(column.begin(), column.end()), column.end());
    if (!column.empty()) children[column.front()].push_back(j);
    rows[j] = column;
  }
  return rows;
}

// The leaves are the largest subtrees of the dissection that one pattern
// holds, and their columns keep exactly the rows the elimination fills
// (none lost, which would change the potentials, and no zero kept); every
// other front keeps at least those. Leaves of one pattern share its
// columns and have its order (its update matrix is copied to each). The
// fronts still cover the positions in order, each subtree a stretch of
// them.
TEST(SparseEngine, LeavesAreTheLargestSubtreesAPatternHoldsAndStoreExactlyTheirFill) {
  Rng rng(20270103);
  std::int64_t leafEntries = 0, denseLeafEntries = 0;
  int pictures = 0;
  int sharedLeaves = 0;
  for (int round = 0; round < 3; ++round) {
    for (const PictureKind& kind : kPictureKinds) {
      kind.draw(rng);
      ConductorGrid* grid = BuildConductorGrid();
      if (grid == nullptr) continue;  // a picture without conductor
      NodeRecord* nodes = BuildNodeTable(grid);
      ++pictures;
      EliminationTree tree;
      ASSERT_TRUE(OrderByNestedDissection(grid, nodes, grid->nodeCount, 1, &tree));
      FrontStructure structure;
      ASSERT_TRUE(AnalyseFronts(&tree, nodes, &structure));
      const std::vector<std::vector<std::int32_t>> rows = ColumnRows(tree, nodes);
      std::int32_t next = 0;
      for (std::int32_t f = 0; f < tree.fronts; ++f) {
        ASSERT_EQ(tree.first[f], next) << kind.name << " picture, round " << round << ", front " << f;
        next += tree.size[f];
        // A front whose children are all leaves would be one if it fitted.
        bool leavesBelow = tree.subtree[f] > 1;
        std::int32_t below = 0;
        for (std::int32_t c = f - 1; c > f - tree.subtree[f]; c -= tree.subtree[c]) {
          leavesBelow = leavesBelow && tree.subtree[c] == 1 && structure.pattern[c] >= 0;
          below += tree.size[c];
        }
        if (leavesBelow) {
          EXPECT_GT(below + tree.size[f] + BorderSize(structure, f), PATTERN_ORDER)
              << kind.name << " picture, round " << round << ", front " << f;
        }
        std::int64_t filled = 0;
        for (std::int32_t p = tree.first[f]; p < tree.first[f] + tree.size[f]; ++p) filled += 1 + rows[p].size();
        const std::int64_t stored = ColumnsEnd(structure, f) - ColumnsStart(structure, f);
        const std::int64_t own = tree.size[f];
        const std::int64_t order = own + BorderSize(structure, f);
        EXPECT_EQ(structure.pattern[f] >= 0, tree.subtree[f] == 1 && order <= PATTERN_ORDER)
            << kind.name << " picture, round " << round << ", front " << f;
        if (tree.subtree[f] == 1 && order <= PATTERN_ORDER) {
          const std::int32_t firstLeaf = structure.patternLeaf[structure.pattern[f]];
          EXPECT_LE(firstLeaf, f) << kind.name << " picture, round " << round << ", leaf " << f;
          EXPECT_EQ(BorderSize(structure, f), BorderSize(structure, firstLeaf))
              << kind.name << " picture, round " << round << ", leaf " << f;
          sharedLeaves += firstLeaf != f;
          EXPECT_EQ(stored, filled) << kind.name << " picture, round " << round << ", leaf " << f;
          leafEntries += stored;
          denseLeafEntries += own * order - own * (own - 1) / 2;
        } else {
          EXPECT_GE(stored, filled) << kind.name << " picture, round " << round << ", front " << f;
        }
      }
      EXPECT_EQ(next, tree.unknowns) << kind.name << " picture, round " << round;
      ReleaseFrontStructure(&structure);
      ReleaseEliminationTree(&tree);
      ReleaseSolverBlock(nodes);
      std::free(grid);
    }
  }
  ClearPicture();
  EXPECT_GT(pictures, 20);
  EXPECT_GT(sharedLeaves, 0);
  // Dense leaves would hold about twice as much on these pictures.
  EXPECT_LT(leafEntries, denseLeafEntries * 3 / 4);
}

struct Example {
  const char* name;
  std::vector<std::string> art;
};

// Small enough to work out by hand: the three nodes of R###B get 1.75, 1.5 and 1.25, evenly spaced
// between red at 2 and blue at 1. Others cover conductors that reach one terminal or none.
const Example kExamples[] = {
    {"R###B", {"R###B"}},
    {"two rows R##B", {"R##B", "R##B"}},
    {"two red neighbours", {"R#R", ".#.", ".B."}},
    {"touching only red", {"R##", "...", "..B"}},
    {"terminals side by side", {"RB", "#."}},
    {"floating pair beside a conductor", {"R#B", "...", "##."}},
    {"isolated pixel first", {"#..", "...", "R#B"}},
    {"one column", {"R", "#", "#", "#", "B"}},
    {"every node on a terminal", {"RRRR", "####", "BBBB"}},
    {"pocket on a one-pixel gap", {"R#####B", "###.###", "##...##", "##.#.##", "##...##"}},
    {"slit", {"R#.##B", "R#.##B", "R####B", "R#.##B"}},
};

TEST(SparseEngine, WorkedExamplesGiveTheExactEnginesConductance) {
  for (const Example& example : kExamples) {
    SCOPED_TRACE(example.name);
    DrawPicture(example.art);
    const SolvedPicture exact = SolveLeftImage();
    const SparseRun sparse = RunSparse(2);
    EXPECT_TRUE(Agrees(exact, sparse));
    // Stricter than Agrees, which allows a tolerance on each potential: the conductance must match
    // to the last bit.
    EXPECT_EQ(FloatBits(sparse.conductance), FloatBits(exact.conductance));
  }
  ImageSurface sample;
  ASSERT_TRUE(LoadSurfaceFromMemory(sample, g_sampleBitmap, g_sampleBitmapSize, nullptr));
  // The old surface is destroyed before one of the sample's size takes its place, and the sample
  // itself is released only after its pixels have been copied.
  DestroySurface(g_leftImage);
  ASSERT_TRUE(CreateSurface(g_leftImage, sample.width, sample.height));
  CopySurface(sample, g_leftImage);
  DestroySurface(sample);
  const SolvedPicture exact = SolveLeftImage();
  const SparseRun sparse = RunSparse(2);
  EXPECT_TRUE(Agrees(exact, sparse)) << "the sample";
  EXPECT_EQ(FloatBits(sparse.conductance), FloatBits(exact.conductance)) << "the sample";
  ClearPicture();
}

TEST(SparseEngine, SameBitsOnEveryThreadCountVectorWidthPanelWidthAndLeafKernel) {
  LargeHoles();
  const SparseRun reference = RunSparse(1);
  ASSERT_EQ(reference.outcome, OUTCOME_SOLVED);
  for (const int threads : {2, 3}) {
    EXPECT_TRUE(SameBits(RunSparse(threads).unrounded, reference.unrounded)) << threads << " threads";
  }
  for (const VectorWidth width : {VECTOR_2, VECTOR_4, VECTOR_8}) {
    if (!VectorWidthSupported(width)) {
      std::printf("[  SKIPPED ] vector width %d: not supported by this processor\n", static_cast<int>(width));
      continue;
    }
    ForceVectorWidth(width);
    for (const int threads : {1, 2, 3}) {
      EXPECT_TRUE(SameBits(RunSparse(threads).unrounded, reference.unrounded))
          << "width " << width << ", " << threads << " threads";
    }
    g_sparseLeaves = false;
    EXPECT_TRUE(SameBits(RunSparse(1).unrounded, reference.unrounded)) << "width " << width << ", dense leaves";
    g_sparseLeaves = true;
  }
  ForceVectorWidth(VECTOR_WIDEST);
  const std::int32_t saved = g_panelColumns;
  for (const std::int32_t panel : {1, 7, 8, 64}) {
    g_panelColumns = panel;
    EXPECT_TRUE(SameBits(RunSparse(1).unrounded, reference.unrounded)) << "panel " << panel;
  }
  g_panelColumns = saved;
  const std::int32_t savedRows = g_longRowOrder;
  g_longRowOrder = 0;
  for (const int threads : {1, 2}) {
    EXPECT_TRUE(SameBits(RunSparse(threads).unrounded, reference.unrounded)) << threads << " threads, four-byte rows";
  }
  g_longRowOrder = savedRows;
  // This picture's fronts are too small to share their updates among the
  // threads; every front above the subtrees shares them here.
  const std::int32_t savedShared = g_sharedFrontOrder;
  g_sharedFrontOrder = 1;
  for (const int threads : {2, 3}) {
    EXPECT_TRUE(SameBits(RunSparse(threads).unrounded, reference.unrounded))
        << threads << " threads, every update shared";
  }
  g_sharedFrontOrder = savedShared;
  ClearPicture();
}

std::uint64_t Fnv1a(const std::vector<double>& values) {
  std::uint64_t hash = 14695981039346656037u;
  for (const double value : values) {
    const std::uint64_t bits = DoubleBits(value);
    for (int byte = 0; byte < 8; ++byte) {
      // Bytes are taken by shifting, lowest first, so the hash does not depend on the processor's
      // byte order. The unsigned multiplication wraps modulo 2^64 by definition.
      hash ^= (bits >> (8 * byte)) & 0xFF;
      hash *= 1099511628211u;
    }
  }
  return hash;
}

// The unrounded potentials of a few pictures, hashed natively on this
// project's reference machine: the Windows build under Wine and every
// other processor must give the same bits.
TEST(SparseEngine, SameBitsAsCommittedOnEveryPlatform) {
  struct Case {
    const char* name;
    void (*draw)();
    std::uint64_t hash;
  };
  const Case cases[] = {
      {"large holes", LargeHoles, 9058283430450196464u},
      {"meander", [] { Rng rng(3); for (int i = 0; i < 5; ++i) Meander(rng); }, 17173060439294961740u},
      {"wide block", [] { Rng rng(8); WideBlock(rng); }, 6088517574588724452u},
  };
  for (const Case& c : cases) {
    c.draw();
    for (const int threads : {1, 2}) {
      const SparseRun run = RunSparse(threads);
      ASSERT_EQ(run.outcome, OUTCOME_SOLVED);
      EXPECT_EQ(Fnv1a(run.unrounded), c.hash) << c.name << ", " << threads << " threads";
    }
  }
  ClearPicture();
}

TEST(SparseEngine, ANotPositivePivotIsReportedNotHidden) {
  // Pairs that touch no terminal, forced into the system, a leaf each:
  // singular. Two alike share their pattern, which is factored before
  // every front.
  std::int32_t position[4] = {0, 1, 2, 3}, nodeAt[4] = {0, 1, 2, 3};
  std::int32_t first[2] = {0, 2}, size[2] = {2, 2}, subtree[2] = {1, 1};
  for (const std::int32_t pairs : {1, 2}) {
    DrawPicture({pairs == 1 ? "##" : "##.##"});
    ConductorGrid* grid = BuildConductorGrid();
    NodeRecord* nodes = BuildNodeTable(grid);
    EliminationTree tree{2 * pairs, position, nodeAt, pairs, first, size, subtree};
    FrontStructure structure;
    ASSERT_TRUE(AnalyseFronts(&tree, nodes, &structure));
    for (const int threads : {1, 2}) {
      double* factor = nullptr;
      EXPECT_EQ(FactorFronts(tree, structure, nodes, threads, SolverControl{}, &factor), SPARSE_NOT_POSITIVE)
          << pairs << " pairs, " << threads << " threads";
      EXPECT_EQ(factor, nullptr);
    }
    ReleaseFrontStructure(&structure);
    ReleaseSolverBlock(nodes);
    std::free(grid);
  }
  ClearPicture();
}

// Counts what the engine takes and gives back; fails one chosen call.
struct CountingHeap {
  // Counted from one. Zero never matches, because calls is raised before the comparison, so a
  // default CountingHeap refuses nothing.
  int failAt = 0;
  int calls = 0;
  int live = 0;
};
CountingHeap g_counting;
// The engine runs on several threads in these tests, and unguarded counters could lose updates and
// report false leaks.
std::mutex g_countingLock;

void* CountingAllocate(std::size_t bytes) {
  std::lock_guard<std::mutex> hold(g_countingLock);
  // The refused call is counted but does not raise live, and the calls after it succeed again.
  // That exercises the engine's clean-up after a single failure.
  if (++g_counting.calls == g_counting.failAt) return nullptr;
  ++g_counting.live;
  return std::malloc(bytes);
}
void CountingRelease(void* block) {
  std::lock_guard<std::mutex> hold(g_countingLock);
  // Lowered on every call, so live returns to zero only if the releases match the granted blocks
  // one for one.
  --g_counting.live;
  std::free(block);
}

// The large picture's grid and node table, with the engine's heap counted.
class SparseEngineHeap : public ::testing::Test {
 protected:
  void SetUp() override {
    LargeHoles();
    grid = BuildConductorGrid();
    nodes = BuildNodeTable(grid);
    saved = g_solverHeap;
    g_solverHeap.allocate = CountingAllocate;
    g_solverHeap.release = CountingRelease;
    g_counting = CountingHeap{};
  }
  void TearDown() override {
    g_solverHeap = saved;
    ReleaseSolverBlock(nodes);
    std::free(grid);
    ClearPicture();
  }
  EngineOutcome Solve(const SolverControl& control = {}) { return SolveSparse(grid, nodes, grid->nodeCount, 2, control); }

  ConductorGrid* grid = nullptr;
  NodeRecord* nodes = nullptr;
  SolverHeap saved{};
};

TEST_F(SparseEngineHeap, OutOfMemoryAtEveryAllocationLeavesNothingBehind) {
  // An undisturbed run first finds how many allocations a solve makes, which sets the range of the
  // loop. This relies on the number being the same in every run, even with two threads.
  ASSERT_EQ(Solve(), OUTCOME_SOLVED);
  const int allocations = g_counting.calls;
  EXPECT_EQ(g_counting.live, 0);
  for (int failAt = 1; failAt <= allocations; ++failAt) {
    // Sets failAt and clears the other counters, so each attempt starts counting from zero.
    g_counting = CountingHeap{failAt};
    EXPECT_EQ(Solve(), OUTCOME_NO_MEMORY) << "allocation " << failAt;
    EXPECT_EQ(g_counting.live, 0) << "allocation " << failAt;
  }
}

// A caller that asks the engine to stop once the factorisation is a third done.
struct HalfwayCaller {
  // Atomic because the progress callback may store the flag while solver threads read it.
  std::atomic<bool> abandon{false};
  std::atomic<signed char> phase{0};
};

void AbandonHalfway(void* context, float progress) {
  auto* caller = static_cast<HalfwayCaller*>(context);
  // The phase is checked as well, since progress above 0.3 in another phase would stop the engine
  // before or after the factorisation this test aims at.
  if (caller->phase.load() == 1 && progress > 0.3f) caller->abandon.store(true);
}

TEST_F(SparseEngineHeap, AbandonInTheMiddleOfTheFactorisation) {
  HalfwayCaller caller;
  EXPECT_EQ(Solve({&caller.abandon, &caller.phase, AbandonHalfway, &caller}), OUTCOME_ABANDONED);
  // Shows that the callback really raised the flag.
  EXPECT_TRUE(caller.abandon.load());
  EXPECT_EQ(g_counting.live, 0);
}

TEST(SparseEngine, TheSolverThreadTakesItAboveTheBoundAndReportsItsOutOfMemory) {
  LargeHoles();
  static const HWND window = CreateHostWindow();
  const SolverHeap saved = g_solverHeap;
  g_solverHeap.allocate = CountingAllocate;
  g_solverHeap.release = CountingRelease;
  g_counting = CountingHeap{3};  // the node table, then the first of the engine's
  PrepareAnalysis();
  // Below this bound the exact engine would be chosen, and the refused allocation would say
  // nothing about the sparse one.
  ASSERT_GT(g_grid->nodeCount, EXACT_ENGINE_MAX_NODES);
  // Read before the launch, so the node count carried by the message is checked against a value
  // the solver thread cannot have touched.
  const std::int32_t n = g_grid->nodeCount;
  const SolverArrival refused = LaunchAndAccept(window);
  ASSERT_TRUE(refused.arrived);
  EXPECT_EQ(refused.message.message, static_cast<UINT>(WM_SOLVER_NOMEM));
  EXPECT_EQ(refused.message.wParam, static_cast<WPARAM>(n));
  ASSERT_TRUE(refused.accepted);

  // A second launch after the refusal, now with nothing refused, shows that the failed run left
  // the shared state usable.
  g_counting = CountingHeap{};
  PrepareAnalysis();
  const SolverArrival solved = LaunchAndAccept(window);
  ASSERT_TRUE(solved.arrived);
  EXPECT_EQ(solved.message.message, static_cast<UINT>(WM_SOLVER_DONE));
  ASSERT_TRUE(solved.accepted);
  EXPECT_GT(g_conductance, 0.0f);
  // The heap is restored before the closing clean-up, so the tests that follow neither count
  // allocations nor inherit a refusal.
  g_solverHeap = saved;
  ClearPicture();
  PrepareAnalysis();
}

}  // namespace
