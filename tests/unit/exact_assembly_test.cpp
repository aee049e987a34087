/*
 * Draws small character pictures, takes each through the conductor grid and node table to the
 * assembled equations, and checks the rows. One test compares chosen rows with values worked out
 * by hand, the other checks properties of a whole matrix.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "analysis/exact/system_assembly.h"
#include "analysis/solver_heap.h"
#include "tests/support/picture_builders.h"
#include "tests/unit/analysis_helpers.h"

namespace {

// Owns every stage of one assembly, so a test that returns early still releases what was built.
// FreeRows needs the row count, so n must be set before rows.
struct Assembled {
  std::int32_t n = 0;
  ConductorGrid* grid = nullptr;
  NodeRecord* nodes = nullptr;
  MatrixRow* rows = nullptr;
  ~Assembled() {
    if (rows) FreeRows(rows, n);
    ReleaseSolverBlock(nodes);
    std::free(grid);
    ClearPicture();
  }
};

// A failed ASSERT leaves only this function, so callers must check HasFatalFailure before using
// the rows.
void Assemble(const std::vector<std::string>& art, Assembled& a) {
  DrawPicture(art);
  a.grid = BuildConductorGrid();
  ASSERT_NE(a.grid, nullptr);
  a.n = a.grid->nodeCount;
  a.nodes = BuildNodeTable(a.grid);
  a.rows = AssembleSystem(a.nodes, a.n);
  ASSERT_NE(a.rows, nullptr);
}

struct RowCase {
  const char* name;
  std::vector<std::string> art;
  std::int32_t row;
  std::vector<double> values;  // coefficients, then the right-hand side
  std::int32_t firstNonZero;
  std::int32_t lastNonZero;
};

// Each red neighbour adds 2 to the right-hand side, each blue one 1, and either adds 1 to the
// diagonal: "R#B" gives 2 and 2 + 1 = 3. An all-zero row has firstNonZero n + 1 and lastNonZero
// -1.
const RowCase kRowCases[] = {
    {"isolated pixel: all zero", {"#"}, 0, {0.0, 0.0}, 2, -1},
    {"terminals only, both sides", {"R#B"}, 0, {2.0, 3.0}, 0, 0},
    {"enclosed by red", {"#.R.", ".R#R", "..R."}, 1, {0.0, 4.0, 8.0}, 1, 1},
    {"isolated before it", {"#.R.", ".R#R", "..R."}, 0, {0.0, 0.0, 0.0}, 3, -1},
    {"red above, blue below, nodes beside", {"..R..", ".###.", "..B.."}, 1, {-1.0, 4.0, -1.0, 3.0}, 0, 2},
    {"end of a chain", {"..R..", ".###.", "..B.."}, 0, {1.0, -1.0, 0.0, 0.0}, 0, 1},
    {"north neighbour far back", {"##R", "#..", "#B."}, 3, {0.0, 0.0, -1.0, 2.0, 1.0}, 2, 3},
};

TEST(SystemAssembly, BuildsEachRowFromTheNeighbourCodes) {
  for (const RowCase& c : kRowCases) {
    SCOPED_TRACE(c.name);
    Assembled a;
    Assemble(c.art, a);
    if (testing::Test::HasFatalFailure()) return;
    ASSERT_EQ(static_cast<std::size_t>(a.n + 1), c.values.size());
    const MatrixRow& row = a.rows[c.row];
    for (std::int32_t k = 0; k < a.n; ++k) {
      // Comparing bits also tells 0.0 from -0.0, which EXPECT_EQ on doubles would not.
      EXPECT_EQ(DoubleBits(Coefficient(row, k)), DoubleBits(c.values[k])) << "element " << k;
    }
    EXPECT_EQ(DoubleBits(RightHandSide(row)), DoubleBits(c.values[a.n])) << "right-hand side";
    EXPECT_EQ(row.firstNonZero, c.firstNonZero);
    EXPECT_EQ(row.lastNonZero, c.lastNonZero);
  }
}

TEST(SystemAssembly, MatrixIsSymmetricWithAtMostFiveNonZerosPerRow) {
  Assembled a;
  Assemble({
               "R####..#",
               "##.#####",
               "#B##.#.#",
               "...#####",
           },
           a);
  if (HasFatalFailure()) return;
  for (std::int32_t i = 0; i < a.n; ++i) {
    int nonZero = 0;
    for (std::int32_t k = 0; k < a.n; ++k) {
      if (k > i) {
        EXPECT_EQ(Coefficient(a.rows[i], k), Coefficient(a.rows[k], i)) << i << ", " << k;
      }
      if (Coefficient(a.rows[i], k) != 0.0) ++nonZero;
    }
    // The diagonal and at most four neighbours.
    EXPECT_LE(nonZero, 5) << "row " << i;
  }
}

}  // namespace
