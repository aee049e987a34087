// Where the dissection cuts: the separators it picks decide the fill of the
// sparse engine's factor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/thread/analysis_run.h"
#include "analysis/conductor_grid.h"
#include "analysis/node_table.h"
#include "analysis/solver_heap.h"
#include "analysis/sparse/nested_dissection.h"
#include "tests/support/generated_pictures.h"
#include "tests/support/picture_builders.h"

namespace {

struct Ordered {
  std::int32_t unknowns = 0;
  std::vector<std::int32_t> positions;   // per node
  std::vector<std::int32_t> firsts;      // per front, its first position
  std::vector<std::int32_t> frontSizes;  // in postorder: the root last
  std::vector<std::int32_t> subtrees;    // fronts below and including each
};

// The dissection of the picture in g_leftImage.
Ordered OrderPicture(int threads, std::int64_t lineCountBytes = LINE_COUNT_BYTES) {
  ConductorGrid* grid = BuildConductorGrid();
  NodeRecord* nodes = BuildNodeTable(grid);
  EliminationTree tree;
  Ordered out;
  if (OrderByNestedDissection(grid, nodes, grid->nodeCount, threads, &tree, lineCountBytes)) {
    out.unknowns = tree.unknowns;
    out.positions.assign(tree.position, tree.position + grid->nodeCount);
    out.firsts.assign(tree.first, tree.first + tree.fronts);
    out.frontSizes.assign(tree.size, tree.size + tree.fronts);
    out.subtrees.assign(tree.subtree, tree.subtree + tree.fronts);
    ReleaseEliminationTree(&tree);
  }
  ReleaseSolverBlock(nodes);
  std::free(grid);
  return out;
}

Ordered Order(const std::vector<std::string>& rows, int threads = 1) {
  DrawPicture(rows);
  Ordered out = OrderPicture(threads);
  ClearPicture();
  return out;
}

// Lanes `length` long and 2 rows high, joined at alternate ends through a
// 2-pixel gap in the wall between them: a picture wider than high.
std::vector<std::string> Meander(int lanes, int length) {
  std::vector<std::string> rows;
  for (int i = 0; i < lanes; ++i) {
    for (int r = 0; r < 2; ++r) rows.push_back(std::string(length, '#'));
    if (i + 1 == lanes) break;
    std::string wall(length, '.');
    wall.replace(i % 2 == 0 ? length - 2 : 0, 2, "##");
    rows.push_back(wall);
  }
  rows.front()[0] = 'R';
  rows.back()[lanes % 2 == 1 ? length - 1 : 0] = 'B';
  return rows;
}

TEST(SparseOrdering, CutsAMeanderAlongItsWallsNotAcrossItsLanes) {
  // A column across the 9 lanes meets 18 pixels; the wall in the middle
  // meets only its 2-pixel gap.
  const Ordered o = Order(Meander(9, 60));
  ASSERT_FALSE(o.frontSizes.empty());
  EXPECT_EQ(o.frontSizes.back(), 2);
}

TEST(SparseOrdering, CutsADiagonalBandAcrossTheDiagonal) {
  // A band from the top left to the bottom right corner, 7 pixels across
  // in a row or column; a staircase across it meets only 3 or 4.
  const int side = 40;
  std::vector<std::string> rows(side, std::string(side, '.'));
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      if (x - y > -4 && x - y < 4) rows[y][x] = '#';
    }
  }
  rows[0][0] = 'R';
  rows[side - 1][side - 1] = 'B';
  const Ordered o = Order(rows);
  ASSERT_FALSE(o.frontSizes.empty());
  EXPECT_EQ(o.frontSizes.back(), 3);
}

TEST(SparseOrdering, NoSeparatorOfAFullBlockIsLongerThanItsShorterSide) {
  std::vector<std::string> rows(12, std::string(30, '#'));
  for (std::string& row : rows) {
    row.front() = 'R';
    row.back() = 'B';
  }
  const Ordered o = Order(rows);
  ASSERT_FALSE(o.frontSizes.empty());
  EXPECT_EQ(o.unknowns, 12 * 28);
  for (std::size_t f = 0; f < o.frontSizes.size(); ++f) {
    if (o.subtrees[f] > 1) {
      EXPECT_LE(o.frontSizes[f], 12) << "front " << f;
    }
  }
}

TEST(SparseOrdering, TheFirstCutOfASquareLeavesEachSideAtLeastThreeTenths) {
  // The shortest staircase within the middle third of a square's diagonal
  // range slices off a corner of 2/9 of its pixels; unbalanced halves make
  // the factor larger.
  const int side = 30;
  std::vector<std::string> rows(side, std::string(side, '#'));
  for (std::string& row : rows) {
    row.front() = 'R';
    row.back() = 'B';
  }
  const Ordered o = Order(rows);
  ASSERT_GE(o.frontSizes.size(), 3u);
  const std::int32_t root = static_cast<std::int32_t>(o.frontSizes.size()) - 1;
  const std::int32_t second = root - 1;                 // the later half
  const std::int32_t first = second - o.subtrees[second];  // the earlier half
  ASSERT_GE(first, 0);
  auto unknownsBelow = [&](std::int32_t f) {
    std::int32_t sum = 0;
    for (std::int32_t g = f - o.subtrees[f] + 1; g <= f; ++g) sum += o.frontSizes[g];
    return sum;
  };
  EXPECT_EQ(unknownsBelow(first) + unknownsBelow(second) + o.frontSizes[root], o.unknowns);
  for (const std::int32_t half : {first, second}) {
    EXPECT_GE(10 * unknownsBelow(half), 3 * o.unknowns) << "front " << half;
  }
}

void DrawHolesAndSlits() {
  HolesPicture picture;
  picture.width = 300;
  picture.height = 200;
  for (int cy = 12; cy < 200; cy += 25) {
    for (int cx = 12; cx < 300; cx += 25) picture.holes.push_back({cx, cy, 7, 2});
  }
  picture.slits = {{50, 131, 69}, {100, 0, 70}, {150, 131, 69}, {200, 0, 70}, {250, 131, 69}};
  picture.red = {0, 0, 200};
  picture.blue = {299, 0, 200};
  DrawHoles(picture);
}

void ExpectSameOrder(const Ordered& a, const Ordered& b, const std::string& what) {
  EXPECT_EQ(a.unknowns, b.unknowns) << what;
  EXPECT_EQ(a.positions, b.positions) << what;
  EXPECT_EQ(a.firsts, b.firsts) << what;
  EXPECT_EQ(a.frontSizes, b.frontSizes) << what;
  EXPECT_EQ(a.subtrees, b.subtrees) << what;
}

TEST(SparseOrdering, TheSameOrderOnAnyThreadCount) {
  // 300 x 200 with holes, slits and floating islands: large enough for the
  // halves of the first cuts to be numbered on threads of their own.
  DrawHolesAndSlits();
  const Ordered one = OrderPicture(1);
  ASSERT_GT(one.unknowns, 40000);
  for (const int threads : {2, 3, 4}) ExpectSameOrder(OrderPicture(threads), one, std::to_string(threads) + " threads");
  ClearPicture();
}

TEST(SparseOrdering, TheSameOrderWhateverRoomTheLineCountsHave) {
  // Room for one set of counts a thread: every side counted by a scan, as
  // a region's pixels are; room for three: the sides below the third level
  // so; room for all: the larger side of every cut counted by subtraction.
  DrawHolesAndSlits();
  const std::int64_t perSet = (300 + 200 + 2 * 499 + 4) * sizeof(std::int32_t);
  const Ordered scanned = OrderPicture(1, perSet);
  ASSERT_GT(scanned.unknowns, 40000);
  for (const int threads : {1, 2}) {
    for (const std::int64_t room : {3 * perSet, LINE_COUNT_BYTES}) {
      ExpectSameOrder(OrderPicture(threads, room), scanned,
                      std::to_string(threads) + " threads, " + std::to_string(room / perSet) + " sets");
    }
  }
  ClearPicture();
}

}  // namespace
