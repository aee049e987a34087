#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "display/potential_animation.h"
#include "tests/unit/display_scene.h"

namespace {

TEST(DisplayBandWeight, RisesHoldsFallsAndRests) {
  const struct {
    float f, w;
  } cases[] = {{0.0f, -1.0f}, {0.0625f, 0.0f}, {0.125f, 1.0f},  {0.3f, 1.0f},
               {0.5f, 1.0f},  {0.5625f, 0.0f}, {0.625f, -1.0f}, {0.9f, -1.0f}};
  for (const auto& c : cases) EXPECT_EQ(BandWeight(c.f), c.w) << "f=" << c.f;
}

TEST(DisplayPotentialColour, BandsDependOnPotentialPlusTime) {
  const struct {
    float p, b;
    double t;
    std::uint32_t expected;
  } cases[] = {
      {1.5f, 1.0f, 0.0, SceneRgb(229, 122, 121)},   // f = 0.5, w = 1
      {2.0f, 1.0f, 0.0, SceneRgb(27, 86, 139)},     // f = 0, w = -1
      {1.25f, 1.0f, 0.0, SceneRgb(15, 145, 116)},   // f = 0.75, w = -1
      {1.0f, 1.0f, 0.5, SceneRgb(229, 122, 121)},   // the same p + t as the first
      {1.25f, 1.0f, 0.25, SceneRgb(229, 122, 121)},
      {1.5f, 0.5f, 0.0, SceneRgb(114, 61, 60)},     // brightness scales each channel
      // Just above a channel boundary: blue would be 58 with single-precision
      // sines or with 127 + w x 50 summed first.
      {1.38779f, 1.0f, 0.0, SceneRgb(62, 113, 59)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PotentialColour(c.p, c.b, c.t), c.expected) << "p=" << c.p << " t=" << c.t;
  }
}

TEST(DisplayPotentialColour, SeparateConductorIsGreyAtEveryTime) {
  for (const float p : {-1.0f, -0.01f}) {
    for (const double t : {0.0, 0.01, 0.37, 1.0, 12.34}) {
      EXPECT_EQ(PotentialColour(p, 1.0f, t), SceneRgb(100, 100, 100)) << p << " " << t;
      EXPECT_EQ(PotentialColour(p, 128.0f / 255.0f, t), SceneRgb(50, 50, 50)) << p << " " << t;
    }
  }
}

// The frame takes shortcuts (its own sine and fractional part); the colours
// must still be those of the formula taken literally with the run-time's
// modf and sin.
std::uint32_t LiteralPotentialColour(float p, float b, double t) {
  float v7 = 100.0f, v9 = 100.0f, v11 = 100.0f;
  if (static_cast<double>(p) >= 0.0) {
    const double s = static_cast<double>(p) + t;
    double whole;
    const float w = BandWeight(static_cast<float>(std::modf(7.0 * s, &whole)));
    v7 = static_cast<float>(std::sin(7.0 * s)) * 63.0f + 127.0f + w * 50.0f;
    v9 = static_cast<float>(std::sin(9.0 * s)) * 53.0f + 127.0f + w * 60.0f;
    v11 = static_cast<float>(std::sin(11.0 * s)) * 63.0f + 127.0f + w * 40.0f;
  }
  const auto low = [](float v) { return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::floor(v))) & 0xFFu; };
  return low(b * v9) | low(b * v11) << 8 | low(b * v7) << 16;
}

TEST(DisplayPotentialColour, MatchesTheLiteralFormula) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> potential(0.95f, 2.05f), brightness(0.0f, 1.0f);
  for (int i = 0; i < 300000; ++i) {
    const float p = potential(random);
    const float b = i % 2 ? 1.0f : brightness(random);
    // Also after a day or a week of frames.
    const double t = (i % 1000) * 0.01 + (i % 7 == 0 ? 20000.0 : i % 11 == 0 ? 120000.0 : 0.0);
    ASSERT_EQ(PotentialColour(p, b, t), LiteralPotentialColour(p, b, t)) << "p=" << p << " t=" << t;
  }
}

class DisplayPotentialAnimation : public ::testing::Test {
 protected:
  void TearDown() override {
    ClearScene();
    g_animTime = 0.0;
  }
};

TEST_F(DisplayPotentialAnimation, PaintsEveryNodeForTheCurrentTimeOnly) {
  const std::vector<std::string> rows = {
      "R##.#",
      ".#B..",
  };
  ASSERT_TRUE(PublishScene(rows, {1.9f, 1.5f, -1.0f, 1.2f}, {1.0f, 0.25f, 0.5f, 1.0f}));
  g_animTime = 0.37;
  AnimatePotentials();

  EXPECT_EQ(g_animTime, 0.37);
  for (std::int32_t k = 0; k < g_nodeCount; ++k) {
    const NodeRecord& node = g_nodes[k];
    EXPECT_EQ(ReadPixel(g_rightImage, node.x, node.y), PotentialColour(node.potential, node.brightness, 0.37))
        << k;
  }
  EXPECT_EQ(ReadPixel(g_rightImage, 4, 0), SceneRgb(50, 50, 50));
  for (const auto& [x, y] : SceneNonConductor(rows)) {
    EXPECT_EQ(ReadPixel(g_rightImage, x, y), ScenePictureColour(rows[y][x])) << x << "," << y;
  }
  // The left view belongs to the current-density map.
  EXPECT_EQ(ReadPixel(g_leftImage, 1, 0), ScenePictureColour('#'));
}

TEST_F(DisplayPotentialAnimation, AnEmptyTablePaintsNothing) {
  ASSERT_TRUE(PublishScene({"R#B"}, {1.5f}));
  g_nodeCount = 0;
  AnimatePotentials();
  EXPECT_EQ(ReadPixel(g_rightImage, 1, 0), ScenePictureColour('#'));
}

}  // namespace
