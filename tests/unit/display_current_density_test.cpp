#include <gtest/gtest.h>

#include <cmath>

#include "display/current_density.h"
#include "tests/unit/display_scene.h"

namespace {

struct InflowCase {
  const char* name;
  std::int32_t north, south, west, east;  // 0 names the neighbour node below
  float potential;
  float neighbourPotential;
  float expected;
};

// The float nearest 0.95 lies below the evaluation's window; the next one up
// is the lowest it keeps.
const float kLowestValid = std::nextafter(0.95f, 1.0f);

TEST(DisplayInflowCurrent, SumsOnlyTheSidesWhereCurrentEnters) {
  const InflowCase cases[] = {
      // Only the red side lies above 1.5.
      {"red blue insulator lower node", CELL_RED_TERMINAL, CELL_BLUE_TERMINAL, CELL_INSULATOR, 0, 1.5f,
       1.2f, 0.5f},
      {"higher node and both terminals", CELL_RED_TERMINAL, 0, CELL_RED_TERMINAL, CELL_BLUE_TERMINAL,
       1.25f, 1.9f, 0.75f + (1.9f - 1.25f) + 0.75f},
      {"nothing above it", CELL_BLUE_TERMINAL, CELL_INSULATOR, 0, CELL_INSULATOR, 1.5f, 1.5f, 0.0f},
      {"separate conductor among red sides", CELL_RED_TERMINAL, CELL_RED_TERMINAL, CELL_RED_TERMINAL,
       CELL_RED_TERMINAL, -1.0f, 1.5f, 0.0f},
      // The lowest potential the evaluation keeps still draws current from
      // the blue terminal; the one mark for "separate" draws none.
      {"lowest valid potential", CELL_BLUE_TERMINAL, CELL_INSULATOR, CELL_INSULATOR, CELL_INSULATOR,
       kLowestValid, 1.5f, 1.0f - kLowestValid},
  };
  for (const InflowCase& c : cases) {
    NodeRecord table[2] = {};
    table[0].potential = c.neighbourPotential;
    table[1] = {c.north, c.south, c.west, c.east, 1, 0, c.potential, 0.0f, 1.0f};
    EXPECT_EQ(NodeInflowCurrent(table[1], table), c.expected) << c.name;
  }
}

TEST(DisplayCurrentDensityColour, FollowsTheScaleFromDarkToNearlyWhite) {
  struct {
    float d, b;
    std::uint32_t expected;
  } const cases[] = {
      {0.1f, 1.0f, SceneRgb(39, 0, 77)},     {0.25f, 1.0f, SceneRgb(97, 0, 143)},
      {0.5f, 1.0f, SceneRgb(180, 0, 63)},    {0.75f, 1.0f, SceneRgb(235, 127, 15)},
      {1.0f, 1.0f, SceneRgb(255, 255, 254)},  // 6.283184 is a little above 2 pi
      {1.0f, 0.5f, SceneRgb(127, 127, 127)},  // brightness scales every channel
      {1.0f, 0.0f, SceneRgb(0, 0, 0)},
      {0.267438f, 1.0f, SceneRgb(103, 0, 144)},  // red would be 104 with pi / 2
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CurrentDensityColour(c.d, c.b), c.expected) << "d=" << c.d << " b=" << c.b;
  }
}

class DisplayCurrentDensity : public ::testing::Test {
 protected:
  void TearDown() override { ClearScene(); }
};

TEST_F(DisplayCurrentDensity, EqualCurrentsAllReachTheTopOfTheScale) {
  const std::vector<std::string> rows = {"R###B"};
  ASSERT_TRUE(PublishScene(rows, {1.75f, 1.5f, 1.25f}));
  PaintCurrentDensity();
  for (std::int32_t k = 0; k < 3; ++k) {
    EXPECT_EQ(g_nodes[k].current, 0.25f) << k;
    EXPECT_EQ(ReadPixel(g_leftImage, g_nodes[k].x, 0), SceneRgb(255, 255, 254)) << k;
  }
  EXPECT_EQ(ReadPixel(g_leftImage, 0, 0), ScenePictureColour('R'));
  EXPECT_EQ(ReadPixel(g_leftImage, 4, 0), ScenePictureColour('B'));
}

TEST_F(DisplayCurrentDensity, ScalesByTheGreatestCurrentAndTheBrightness) {
  const std::vector<std::string> rows = {
      "R#.R#",
      "#B..#",
  };
  // Nodes: (1,0) current 0.5; (4,0) and (4,1) a separate conductor, one of
  // them beside the red terminal; (0,1) current 0.25 at half brightness.
  ASSERT_TRUE(PublishScene(rows, {1.5f, -1.0f, 1.75f, -1.0f}, {1.0f, 1.0f, 0.5f, 1.0f}));
  PaintCurrentDensity();

  EXPECT_EQ(g_nodes[0].current, 0.5f);
  EXPECT_EQ(g_nodes[1].current, 0.0f);
  EXPECT_EQ(g_nodes[2].current, 0.25f);
  EXPECT_EQ(g_nodes[3].current, 0.0f);
  EXPECT_EQ(ReadPixel(g_leftImage, 1, 0), SceneRgb(255, 255, 254));
  EXPECT_EQ(ReadPixel(g_leftImage, 0, 1), CurrentDensityColour(std::sqrt(0.5f), 0.5f));
  EXPECT_NE(ReadPixel(g_leftImage, 0, 1), CurrentDensityColour(std::sqrt(0.5f), 1.0f));
  EXPECT_EQ(ReadPixel(g_leftImage, 4, 0), 0u);
  EXPECT_EQ(ReadPixel(g_leftImage, 4, 1), 0u);
  for (const auto& [x, y] : SceneNonConductor(rows)) {
    EXPECT_EQ(ReadPixel(g_leftImage, x, y), ScenePictureColour(rows[y][x])) << x << "," << y;
  }
  // The right view belongs to the animation.
  EXPECT_EQ(ReadPixel(g_rightImage, 1, 0), ScenePictureColour('#'));
}

TEST_F(DisplayCurrentDensity, WithoutAnyCurrentEveryNodeIsBlack) {
  // The conductor touches only the red terminal: no division by a zero maximum.
  ASSERT_TRUE(PublishScene({"R##."}, {2.0f, 2.0f}));
  PaintCurrentDensity();
  for (std::int32_t k = 0; k < 2; ++k) {
    EXPECT_EQ(g_nodes[k].current, 0.0f);
    EXPECT_EQ(ReadPixel(g_leftImage, g_nodes[k].x, 0), 0u);
  }
  EXPECT_EQ(ReadPixel(g_leftImage, 0, 0), ScenePictureColour('R'));
}

}  // namespace
