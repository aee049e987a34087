// The banded solver against the literal one: same row order, same
// firstNonZero, same bits in every element and every potential.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "analysis/elimination.h"
#include "tests/reference/literal_solver.h"
#include "tests/support/generated_pictures.h"
#include "tests/support/picture_builders.h"
#include "tests/unit/analysis_helpers.h"

namespace {

::testing::AssertionResult SameMatrices(const MatrixRow* literal, const MatrixRow* engine, std::int32_t n) {
  // Positions are compared in ascending order and firstNonZero before any element, so a failure
  // names the earliest row that diverged.
  for (std::int32_t p = 0; p < n; ++p) {
    if (literal[p].firstNonZero != engine[p].firstNonZero) {
      return ::testing::AssertionFailure() << "firstNonZero differs at position " << p << ": "
                                           << literal[p].firstNonZero << " vs " << engine[p].firstNonZero;
    }
    for (std::int32_t c = 0; c < n; ++c) {
      // Comparing bits instead of values tells 0.0 from -0.0 and lets a NaN match an identical
      // NaN, which == would refuse.
      if (DoubleBits(Coefficient(literal[p], c)) != DoubleBits(Coefficient(engine[p], c))) {
        return ::testing::AssertionFailure() << "column " << c << " differs at position " << p;
      }
    }
    if (DoubleBits(RightHandSide(literal[p])) != DoubleBits(RightHandSide(engine[p]))) {
      return ::testing::AssertionFailure() << "right-hand side differs at position " << p;
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SamePotentials(const std::vector<NodeRecord>& literal,
                                          const std::vector<NodeRecord>& engine) {
  // Both tables must have the same length, because only the first one's size bounds the loop.
  // SolveBothWays guarantees it by copying both from one table.
  for (std::size_t k = 0; k < literal.size(); ++k) {
    if (FloatBits(literal[k].potential) != FloatBits(engine[k].potential)) {
      return ::testing::AssertionFailure() << "potential of node " << k << ": " << literal[k].potential
                                           << " vs " << engine[k].potential;
    }
  }
  return ::testing::AssertionSuccess();
}

// Solves two copies of one system, literally and with the engine.
::testing::AssertionResult SolveBothWays(MatrixRow* literal, MatrixRow* engine, std::int32_t n,
                                         const std::vector<NodeRecord>& nodes) {
  // Both eliminations work in place, so the two arrays must hold equal systems but share no rows.
  LiteralForwardEliminate(literal, n);
  ForwardEliminate(engine, n);
  // Checking here as well as after the back substitution shows which of the two phases introduced
  // a difference.
  auto result = SameMatrices(literal, engine, n);
  if (!result) return result << " after the elimination";
  // Each back substitution writes its potentials into a table of its own. With a shared table the
  // second solver would overwrite the first one's results and the comparison would prove nothing.
  std::vector<NodeRecord> literalNodes = nodes, engineNodes = nodes;
  LiteralBackSubstitute(literal, n, literalNodes.data());
  BackSubstitute(engine, n, engineNodes.data());
  result = SameMatrices(literal, engine, n);
  if (!result) return result << " after the back substitution";
  return SamePotentials(literalNodes, engineNodes);
}

TEST(BitIdentity, GeneratedPicturesSolveExactlyAsTheLiteralSolver) {
  // The two arrays run in parallel: names[kind] labels the picture that generators[kind] drew, so
  // an entry added to one needs its partner in the other, and the bound of the inner loop must
  // grow with them.
  void (*const generators[])(Rng&) = {Blobs, Strip, Meander, Pieces, Lines, Noise, Tiny};
  const char* const names[] = {"blobs", "strip", "meander", "pieces", "lines", "noise", "tiny"};
  // The fixed seed repeats the same pictures on every run. All kinds draw from this one generator,
  // so changing one of them also changes the pictures that follow.
  Rng rng(20261215);
  int solved = 0;
  for (int round = 0; round < 45; ++round) {
    for (int kind = 0; kind < 7; ++kind) {
      generators[kind](rng);
      ConductorGrid* grid = BuildConductorGrid();
      // A picture may come out without any conductor. There is no system to solve then, and it
      // does not count towards solved.
      if (grid == nullptr) continue;
      const std::int32_t n = grid->nodeCount;
      NodeRecord* table = BuildNodeTable(grid);
      std::vector<NodeRecord> nodes(table, table + n);
      // The system is assembled twice because each solver destroys its own copy.
      MatrixRow* literal = AssembleSystem(table, n, nullptr);
      MatrixRow* engine = AssembleSystem(table, n, nullptr);
      EXPECT_TRUE(SolveBothWays(literal, engine, n, nodes))
          << names[kind] << " picture, round " << round << ", " << n << " nodes";
      ++solved;
      FreeRows(literal, n);
      FreeRows(engine, n);
      std::free(table);
      std::free(grid);
    }
  }
  ClearPicture();
  // 45 rounds of 7 kinds make 315 pictures, so at most 34 may be skipped. Without this bound the
  // test could pass while comparing almost nothing.
  EXPECT_GT(solved, 280);
}

TEST(BitIdentity, WidePicturesSolveExactlyAsTheLiteralSolver) {
  Rng rng(4711);
  for (int round = 0; round < 4; ++round) {
    WideBlock(rng);
    ConductorGrid* grid = BuildConductorGrid();
    // Unlike the mixed pictures above, a wide block must always contain conductor, so a null grid
    // ends the test instead of skipping the round.
    ASSERT_NE(grid, nullptr);
    const std::int32_t n = grid->nodeCount;
    NodeRecord* table = BuildNodeTable(grid);
    std::vector<NodeRecord> nodes(table, table + n);
    MatrixRow* literal = AssembleSystem(table, n, nullptr);
    MatrixRow* engine = AssembleSystem(table, n, nullptr);
    EXPECT_TRUE(SolveBothWays(literal, engine, n, nodes)) << "round " << round << ", " << n << " nodes";
    FreeRows(literal, n);
    FreeRows(engine, n);
    std::free(table);
    std::free(grid);
  }
  ClearPicture();
}

TEST(BitIdentity, PicturesWithoutConductorGiveNoGrid) {
  Rng rng(7);
  for (int i = 0; i < 10; ++i) {
    const int width = Uniform(rng, 1, 12), height = Uniform(rng, 1, 12);
    ResetPicture(width, height);
    // Only terminal pixels are painted, from none to twenty, and a pixel may be hit more than
    // once. The picture therefore holds terminals or nothing, never a conductor pixel.
    for (int k = Uniform(rng, 0, 20); k > 0; --k) {
      PaintPixel(Uniform(rng, 0, width - 1), Uniform(rng, 0, height - 1), Uniform(rng, 0, 1) ? 'R' : 'B');
    }
    EXPECT_EQ(BuildConductorGrid(), nullptr);
  }
  ClearPicture();
}

// --- matrices ---------------------------------------------------------------

double DefaultNan() {
  // The NaN the hardware itself produces (inf - inf, 0 * inf): with only
  // this one NaN about, results cannot depend on which operand a NaN is
  // taken from.
  const std::uint64_t bits = 0xFFF8000000000000u;
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

TEST(BitIdentity, GeneratedMatricesWithTiesZerosAndNonFiniteValues) {
  const double inf = std::numeric_limits<double>::infinity();
  // Four of the fourteen entries are zero, which gives gaps and zero pivots, and pairs such as 1.0
  // and -1.0 tie in magnitude. The extremes reach infinity without a non-finite input: 1e308 -
  // (-1e308) exceeds the largest double.
  const double finite[] = {0.0, 0.0, 0.0, 0.0, 1.0, -1.0, 2.0, -2.0, 3.0, 0.5, 4.0, 1e-310, 1e308, -1e308};
  const double nonFinite[] = {inf, -inf, DefaultNan()};
  Rng rng(42);
  for (int round = 0; round < 400; ++round) {
    const int n = Uniform(rng, 1, 8);
    const bool withNonFinite = round % 3 == 0;
    // Column n, the extra one, holds the right-hand side.
    std::vector<std::vector<double>> dense(n, std::vector<double>(n + 1));
    for (auto& row : dense) {
      for (double& v : row) v = finite[Uniform(rng, 0, 13)];
    }
    // Zero columns and zero rows; non-finite values in every third system.
    if (Uniform(rng, 0, 2) == 0) {
      // The range includes n, so sometimes the right-hand side is cleared instead of a column of
      // coefficients.
      const int column = Uniform(rng, 0, n);
      for (auto& row : dense) row[column] = 0.0;
    }
    if (Uniform(rng, 0, 2) == 0) dense[Uniform(rng, 0, n - 1)].assign(n + 1, 0.0);
    if (withNonFinite) {
      // This runs after the zeroing, so a non-finite value can land in a row or column that is
      // otherwise all zero. Two of the draws may hit the same element.
      for (int i = Uniform(rng, 1, 3); i > 0; --i) dense[Uniform(rng, 0, n - 1)][Uniform(rng, 0, n)] = nonFinite[Uniform(rng, 0, 2)];
    }
    MatrixRow* literal = MakeRows(dense);
    MatrixRow* engine = MakeRows(dense);
    std::vector<NodeRecord> nodes(n);
    EXPECT_TRUE(SolveBothWays(literal, engine, n, nodes)) << "system " << round << " of " << n << " rows";
    FreeRows(literal, n);
    FreeRows(engine, n);
  }
}

TEST(BitIdentity, BandedMatricesWithNonFiniteValuesInsideTheBand) {
  // Wider systems, so that the band is much narrower than a row and
  // infinite factors reach beyond it; the engine's rows store no more than
  // their own non-zeros, so fill-in and pivoting widen them.
  const double inf = std::numeric_limits<double>::infinity();
  Rng rng(99);
  for (int round = 0; round < 60; ++round) {
    const int n = Uniform(rng, 10, 40), band = Uniform(rng, 1, 4);
    std::vector<std::vector<double>> dense(n, std::vector<double>(n + 1, 0.0));
    for (int i = 0; i < n; ++i) {
      // The band is clipped at the matrix edges, so a row holds at most 2 * 4 + 1 = 9
      // coefficients. Small integers make equal pivot candidates frequent, and zeros leave holes
      // inside the band.
      for (int k = std::max(0, i - band); k <= std::min(n - 1, i + band); ++k) dense[i][k] = Uniform(rng, -3, 3);
      dense[i][n] = Uniform(rng, 0, 2);
    }
    const double special[] = {inf, -inf, DefaultNan(), 1e-320, 1e300};
    const int i = Uniform(rng, 0, n - 1);
    // The special value goes on the diagonal or to its right, held inside the matrix: with n = 10,
    // i = 8 and an offset of 4 it lands in column 9. Each of the five values is used in 12 of the
    // 60 systems.
    dense[i][std::min(n - 1, i + Uniform(rng, 0, band))] = special[round % 5];
    MatrixRow* literal = MakeRows(dense);
    // Only the engine gets narrow rows. SameMatrices reads both sides through Coefficient, so the
    // different storage does not enter the comparison.
    MatrixRow* engine = MakeNarrowRows(dense);
    std::vector<NodeRecord> nodes(n);
    EXPECT_TRUE(SolveBothWays(literal, engine, n, nodes)) << "system " << round;
    FreeRows(literal, n);
    FreeRows(engine, n);
  }
}

TEST(BitIdentity, BandsWiderThanAPanelWithFactorsThatCannotWait) {
  // Infinite, NaN and underflowing (zero) factors at columns in the middle
  // of a panel whose earlier columns hold back updates to rows reaching
  // well beyond it.
  const double inf = std::numeric_limits<double>::infinity();
  const double special[] = {inf, -inf, DefaultNan(), 1e-320, 1e300, 0.0};
  Rng rng(31337);
  for (int round = 0; round < 48; ++round) {
    const int n = Uniform(rng, 40, 90), band = Uniform(rng, 17, 30);
    std::vector<std::vector<double>> dense(n, std::vector<double>(n + 1, 0.0));
    for (int i = 0; i < n; ++i) {
      for (int k = std::max(0, i - band); k <= std::min(n - 1, i + band); ++k) {
        // About a quarter of the band is left at zero, besides the zeros drawn as values, so the
        // rows begin and end at irregular columns.
        if (Uniform(rng, 0, 3) > 0) dense[i][k] = Uniform(rng, -4, 4);
      }
      dense[i][n] = Uniform(rng, 0, 2);
    }
    for (int i = Uniform(rng, 1, 3); i > 0; --i) {
      const int row = Uniform(rng, 0, n - 1);
      // The offset may be negative here, so the value can also fall below the diagonal, where it
      // takes part in a factor. All placements of one round use the same value, and each of the
      // six serves 8 of the 48 systems.
      dense[row][std::max(0, std::min(n - 1, row + Uniform(rng, -band, band)))] = special[round % 6];
    }
    MatrixRow* literal = MakeRows(dense);
    MatrixRow* engine = MakeNarrowRows(dense);
    std::vector<NodeRecord> nodes(n);
    EXPECT_TRUE(SolveBothWays(literal, engine, n, nodes)) << "system " << round << " of " << n << " rows";
    FreeRows(literal, n);
    FreeRows(engine, n);
  }
}

}  // namespace
