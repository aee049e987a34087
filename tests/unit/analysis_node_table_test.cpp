#include <gtest/gtest.h>

#include <cstdlib>

#include "analysis/node_table.h"
#include "image/image_surface.h"
#include "tests/support/picture_builders.h"

namespace {

struct Built {
  ConductorGrid* grid;
  NodeRecord* nodes;
  ~Built() {
    std::free(nodes);
    std::free(grid);
    ClearPicture();
  }
};

Built Build(const std::vector<std::string>& art) {
  DrawPicture(art);
  ConductorGrid* grid = BuildConductorGrid();
  return {grid, grid ? BuildNodeTable(grid) : nullptr};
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
  ExpectNeighbours(b.nodes[0], -1, 2, -2, -1);  // (2, 0)
  ExpectNeighbours(b.nodes[1], -2, -3, -2, 2);  // (1, 1)
  ExpectNeighbours(b.nodes[2], 0, 3, 1, -3);    // (2, 1)
  ExpectNeighbours(b.nodes[3], 2, -1, -3, -1);  // (2, 2), bottom row
  EXPECT_EQ(b.nodes[3].x, 2);
  EXPECT_EQ(b.nodes[3].y, 2);
}

TEST(NodeTable, DividesBrightnessBy255) {
  ResetPicture(2, 1);
  WritePixel(g_leftImage, 0, 0, 0x808080);
  WritePixel(g_leftImage, 1, 0, 0xFFFFFF);
  ConductorGrid* grid = BuildConductorGrid();
  ASSERT_NE(grid, nullptr);
  NodeRecord* nodes = BuildNodeTable(grid);
  EXPECT_EQ(nodes[0].brightness, grid->brightness[0] / 255.0f);
  EXPECT_EQ(nodes[1].brightness, 1.0f);
  std::free(nodes);
  std::free(grid);
  ClearPicture();
}

}  // namespace
