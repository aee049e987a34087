/*
 * Checks the node table against small pictures whose nodes can be counted by hand. Nodes are
 * numbered row by row from the top left, conducting pixels only. A neighbour of 0 or more is a
 * node index; -1 stands for an insulator or the outside, -2 for a red terminal and -3 for a blue
 * one. The picture is shared state, so each test draws it first, then builds grid and table from
 * it, and the result's destructor clears it again.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "analysis/node_table.h"
#include "analysis/solver_heap.h"
#include "image/image_surface.h"
#include "tests/support/picture_builders.h"

namespace {

// Owns both blocks and releases them when the test ends, also when an ASSERT leaves it early. It
// must not be copied, since each copy would release the same blocks; the builders return it as a
// temporary that becomes the caller's object.
struct Built {
  ConductorGrid* grid;
  NodeRecord* nodes;
  ~Built() {
    ReleaseSolverBlock(nodes);
    std::free(grid);
    ClearPicture();
  }
};

Built BuildLeftImage() {
  ConductorGrid* grid = BuildConductorGrid();
  // Without a grid there is no table either, so the tests assert nodes before they index it.
  return {grid, grid ? BuildNodeTable(grid) : nullptr};
}

Built Build(const std::vector<std::string>& art) {
  DrawPicture(art);
  return BuildLeftImage();
}

void ExpectNeighbours(const NodeRecord& node, std::int32_t north, std::int32_t south,
                      std::int32_t west, std::int32_t east) {
  EXPECT_EQ(node.north, north);
  EXPECT_EQ(node.south, south);
  EXPECT_EQ(node.west, west);
  EXPECT_EQ(node.east, east);
}

TEST(NodeTable, SinglePixelHasOnlyOutsideNeighbours) {
  Built b = Build({"#"});
  ASSERT_NE(b.nodes, nullptr);
  EXPECT_EQ(b.nodes[0].x, 0);
  EXPECT_EQ(b.nodes[0].y, 0);
  ExpectNeighbours(b.nodes[0], -1, -1, -1, -1);
  EXPECT_EQ(b.nodes[0].brightness, 1.0f);
}

TEST(NodeTable, RowEdgesNeverWrapToTheNextOrPreviousRow) {
  // Node 1 ends row 0 and node 2 starts row 1: in memory they are adjacent.
  Built b = Build({
      "..##",
      "##..",
  });
  ASSERT_NE(b.nodes, nullptr);
  ExpectNeighbours(b.nodes[0], -1, -1, -1, 1);
  ExpectNeighbours(b.nodes[1], -1, -1, 0, -1);
  ExpectNeighbours(b.nodes[2], -1, -1, -1, 3);
  ExpectNeighbours(b.nodes[3], -1, -1, 2, -1);
  EXPECT_EQ(b.nodes[1].x, 3);
  EXPECT_EQ(b.nodes[2].y, 1);
}

TEST(NodeTable, CarriesTerminalCodesAndNodeIndices) {
  Built b = Build({
      ".R#.",
      "R##B",
      ".B#.",
  });
  ASSERT_NE(b.nodes, nullptr);
  ASSERT_EQ(b.grid->nodeCount, 4);
  // The pixel above is outside, the one below is node 2, R lies to the west and an insulator to
  // the east.
  ExpectNeighbours(b.nodes[0], -1, 2, -2, -1);  // (2, 0)
  ExpectNeighbours(b.nodes[1], -2, -3, -2, 2);  // (1, 1)
  ExpectNeighbours(b.nodes[2], 0, 3, 1, -3);    // (2, 1)
  ExpectNeighbours(b.nodes[3], 2, -1, -3, -1);  // (2, 2), bottom row
  EXPECT_EQ(b.nodes[3].x, 2);
  EXPECT_EQ(b.nodes[3].y, 2);
}

TEST(NodeTable, NeighboursBeyondEveryEdgeOfThePictureAreInsulators) {
  Built b = Build({
      "###",
      "###",
      "###",
  });
  ASSERT_NE(b.nodes, nullptr);
  // In a full 3x3 picture node k is y * 3 + x: (2, 1) is node 5, with 2 above, 8 below, 4 to the
  // west and the edge to the east.
  const struct {
    std::int32_t x, y, north, south, west, east;
  } expected[] = {
      {0, 0, -1, 3, -1, 1}, {1, 0, -1, 4, 0, 2}, {2, 0, -1, 5, 1, -1},  // top row
      {0, 1, 0, 6, -1, 4},  {1, 1, 1, 7, 3, 5},  {2, 1, 2, 8, 4, -1},   //
      {0, 2, 3, -1, -1, 7}, {1, 2, 4, -1, 6, 8}, {2, 2, 5, -1, 7, -1},  // bottom row
  };
  for (std::int32_t k = 0; k < 9; ++k) {
    SCOPED_TRACE(testing::Message() << "node " << k);
    EXPECT_EQ(b.nodes[k].x, expected[k].x);
    EXPECT_EQ(b.nodes[k].y, expected[k].y);
    ExpectNeighbours(b.nodes[k], expected[k].north, expected[k].south, expected[k].west, expected[k].east);
  }
}

// Brightness from 0 to 1, on the node of its own pixel: the pixels between
// that take no node must not shift it to another.
TEST(NodeTable, EachNodeCarriesTheBrightnessOfItsOwnPixel) {
  const struct {
    std::uint32_t r, g, b;
    float brightness;  // -1: no node
  } pixels[] = {
      {255, 255, 255, 1.0f},
      {16, 17, 17, -1.0f},           // the brightest insulator
      {128, 128, 128, 0.501960814f},  // 128 / 255
      {255, 0, 0, -1.0f},            // red terminal
      {17, 17, 17, 0.0666666701f},    // 1 / 15: the darkest grey that conducts
      {0, 0, 0, -1.0f},
      {0, 255, 0, 0.715200007f},      // green alone: its weight in the luminance
      {60, 60, 60, 0.235294119f},     // 4 / 17
      {0, 0, 255, -1.0f},            // blue terminal
  };
  const std::int32_t width = sizeof pixels / sizeof pixels[0];
  ResetPicture(width, 1);
  for (std::int32_t x = 0; x < width; ++x) {
    // Red goes in the lowest byte and blue in the third: {255, 0, 0} becomes 0xFF, {0, 0, 255}
    // becomes 0xFF0000.
    WritePixel(g_leftImage, x, 0, pixels[x].r | pixels[x].g << 8 | pixels[x].b << 16);
  }
  Built b = BuildLeftImage();
  ASSERT_NE(b.nodes, nullptr);
  ASSERT_EQ(b.grid->nodeCount, 5);
  // k advances only on conducting pixels, so nodes 0 to 4 belong to x = 0, 2, 4, 6 and 7.
  std::int32_t k = 0;
  for (std::int32_t x = 0; x < width; ++x) {
    if (pixels[x].brightness < 0.0f) continue;
    EXPECT_EQ(b.nodes[k].x, x) << "node " << k;
    EXPECT_EQ(b.nodes[k].brightness, pixels[x].brightness) << "node " << k;
    ++k;
  }
}

}  // namespace
