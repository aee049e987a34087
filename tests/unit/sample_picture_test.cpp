// Facts about the built-in sample picture, checked through the real
// decoder, grid, node table, assembly and solver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "analysis/conductor_grid.h"
#include "analysis/node_table.h"
#include "analysis/solver_heap.h"
#include "analysis/thread/shared_state.h"
#include "analysis/exact/system_assembly.h"
#include "display/status_text.h"
#include "host/host_window.h"
#include "image/image_surface.h"
#include "res/sample_bitmap.h"
#include "tests/unit/analysis_helpers.h"
#include "tests/unit/image_helpers.h"

namespace {

// One node for each white pixel; the same number appears in ExpectSampleColours.
constexpr std::int32_t kNodes = 4578;

// Loads the sample into the global g_leftImage before each test and releases it afterwards, so the
// tests share no pixels.
class SamplePicture : public ::testing::Test {
 protected:
  void SetUp() override {
    // A load into a held surface is refused, so anything left there by an earlier test has to go
    // first.
    DestroySurface(g_leftImage);
    const char* reason = nullptr;
    ASSERT_TRUE(LoadSurfaceFromMemory(g_leftImage, g_sampleBitmap, g_sampleBitmapSize, &reason))
        << (reason ? reason : "");
  }
  void TearDown() override { DestroySurface(g_leftImage); }
};

TEST_F(SamplePicture, DecodesToFourColours) { ExpectSampleColours(g_leftImage); }

TEST_F(SamplePicture, GridAndNodeTable) {
  ConductorGrid* grid = BuildConductorGrid();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->nodeCount, kNodes);
  int insulator = 0, red = 0, blue = 0;
  for (std::int32_t i = 0; i < grid->width * grid->height; ++i) {
    insulator += grid->cells[i] == CELL_INSULATOR;
    red += grid->cells[i] == CELL_RED_TERMINAL;
    blue += grid->cells[i] == CELL_BLUE_TERMINAL;
  }
  EXPECT_EQ(insulator, 35285);
  EXPECT_EQ(red, 72);
  EXPECT_EQ(blue, 65);
  EXPECT_EQ(grid->cells[64 * 200 + 56], 0);

  NodeRecord* nodes = BuildNodeTable(grid);
  ASSERT_NE(nodes, nullptr);
  const NodeRecord& first = nodes[0];
  EXPECT_EQ(first.x, 56);
  EXPECT_EQ(first.y, 64);
  EXPECT_EQ(first.north, -1);
  EXPECT_EQ(first.south, 58);
  EXPECT_EQ(first.west, -1);
  EXPECT_EQ(first.east, 1);
  EXPECT_EQ(first.brightness, 1.0f);
  const NodeRecord& last = nodes[kNodes - 1];
  EXPECT_EQ(last.x, 130);
  EXPECT_EQ(last.y, 126);
  EXPECT_EQ(last.north, 4506);
  EXPECT_EQ(last.south, -1);
  EXPECT_EQ(last.west, 4576);
  EXPECT_EQ(last.east, CELL_BLUE_TERMINAL);
  ReleaseSolverBlock(nodes);
  std::free(grid);
}

// Row `i` must hold exactly the listed coefficients, every other one zero.
void ExpectRow(const MatrixRow& row, std::int32_t i, double diagonal,
               std::initializer_list<std::int32_t> neighbours, double rhs, std::int32_t first) {
  SCOPED_TRACE(testing::Message() << "row " << i);
  EXPECT_EQ(row.firstNonZero, first);
  EXPECT_EQ(RightHandSide(row), rhs);
  int nonZero = 0;
  // Counting over every column and then checking the listed ones proves that no unlisted
  // coefficient is set.
  for (std::int32_t k = 0; k < kNodes; ++k) nonZero += Coefficient(row, k) != 0.0;
  EXPECT_EQ(nonZero, 1 + static_cast<int>(neighbours.size()));
  EXPECT_EQ(Coefficient(row, i), diagonal);
  for (const std::int32_t k : neighbours) EXPECT_EQ(Coefficient(row, k), -1.0) << "column " << k;
}

TEST_F(SamplePicture, FirstAndLastEquations) {
  ConductorGrid* grid = BuildConductorGrid();
  ASSERT_NE(grid, nullptr);
  NodeRecord* nodes = BuildNodeTable(grid);
  ASSERT_NE(nodes, nullptr);
  MatrixRow* rows = AssembleSystem(nodes, kNodes);
  ASSERT_NE(rows, nullptr);
  ExpectRow(rows[0], 0, 2.0, {1, 58}, 0.0, 0);
  ExpectRow(rows[kNodes - 1], kNodes - 1, 3.0, {4506, 4576}, 1.0, 4506);
  FreeRows(rows, kNodes);
  ReleaseSolverBlock(nodes);
  std::free(grid);
}

TEST_F(SamplePicture, SolvesToConductanceAndResistanceText) {
  const SolvedPicture solved = SolveLeftImage();
  ASSERT_EQ(solved.nodeCount, kNodes);
  // The tolerance is tight enough to fix the text checked below: 1 / 0.32012 is about 3.124, shown
  // as 3.12.
  EXPECT_NEAR(solved.conductance, 0.32012, 0.000005);

  int nextToRed = 0, onTwoSides = 0;
  for (const NodeRecord& node : solved.nodes) {
    EXPECT_GE(node.potential, 1.01f) << "(" << node.x << ", " << node.y << ")";
    EXPECT_LE(node.potential, 2.0f) << "(" << node.x << ", " << node.y << ")";
    // Counts how many of the node's four sides touch red, so a corner node counts once in
    // nextToRed and again in onTwoSides.
    const int sides = (node.north == CELL_RED_TERMINAL) + (node.south == CELL_RED_TERMINAL) +
                      (node.west == CELL_RED_TERMINAL) + (node.east == CELL_RED_TERMINAL);
    nextToRed += sides > 0;
    onTwoSides += sides == 2;
  }
  EXPECT_EQ(nextToRed, 28);
  EXPECT_EQ(onTwoSides, 20);

  // What the status line says once these results are handed over.
  std::vector<NodeRecord> table = solved.nodes;
  g_nodes = table.data();
  g_nodeCount = kNodes;
  g_conductance = solved.conductance;
  g_hStatus = CreateHostWindow();
  // The position (-1, -1) lies on no pixel, so the text gives the resistance of the whole picture.
  UpdateProbeText(-1, -1);
  EXPECT_EQ(HostWindowText(g_hStatus), "Resistance: 3.12");
  DestroyHostWindow(g_hStatus);
  g_hStatus = nullptr;
  // The globals are reset before table goes out of scope; otherwise g_nodes would dangle into the
  // next test.
  g_nodes = nullptr;
  g_nodeCount = 0;
  g_conductance = -1.0f;
}

}  // namespace
