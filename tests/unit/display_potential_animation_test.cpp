#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "display/float_sine.h"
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
    EXPECT_EQ(ReadPixel(g_rightImage, node.x, node.y),
              LiteralPotentialColour(node.potential, node.brightness, 0.37))
        << k;
  }
  EXPECT_EQ(ReadPixel(g_rightImage, 4, 0), SceneRgb(50, 50, 50));
  for (const auto& [x, y] : SceneNonConductor(rows)) {
    EXPECT_EQ(ReadPixel(g_rightImage, x, y), ScenePictureColour(rows[y][x])) << x << "," << y;
  }
  // The left view belongs to the current-density map.
  EXPECT_EQ(ReadPixel(g_leftImage, 1, 0), ScenePictureColour('#'));
}

// The window's frame is the parameterised one given the globals, and the
// parameterised one reads nothing but its arguments: with the globals
// emptied and the clock moved on it paints the same pixels.
TEST_F(DisplayPotentialAnimation, GivenItsArgumentsPaintsWhatTheWindowPaints) {
  const std::vector<std::string> rows = {
      "R##.#",
      ".#B..",
  };
  ASSERT_TRUE(PublishScene(rows, {1.9f, 1.5f, -1.0f, 1.2f}, {1.0f, 0.25f, 0.5f, 1.0f}));
  ImageSurface image;
  ASSERT_TRUE(SceneCopy(g_rightImage, image));
  g_animTime = 0.37;
  AnimatePotentials();
  const std::vector<std::uint32_t> window = ScenePixels(g_rightImage);

  const std::vector<NodeRecord> table(g_nodes, g_nodes + g_nodeCount);
  const std::int32_t count = g_nodeCount;
  g_nodeCount = 0;
  g_animTime = 5.0;
  AnimatePotentials(table.data(), count, 0.37, image);
  g_nodeCount = count;
  EXPECT_EQ(ScenePixels(image), window);
  EXPECT_EQ(ScenePixels(g_rightImage), window);  // the window's image is not the target
  DestroySurface(image);
}

TEST_F(DisplayPotentialAnimation, AnEmptyTablePaintsNothing) {
  ASSERT_TRUE(PublishScene({"R#B"}, {1.5f}));
  g_nodeCount = 0;
  AnimatePotentials();
  EXPECT_EQ(ReadPixel(g_rightImage, 1, 0), ScenePictureColour('#'));
}

}  // namespace

namespace {

// The phased path must give PotentialColour's bits for every potential the
// solver gives and every time the window reaches, counted as the window
// counts it, as well as for values it has no shortcut for.
TEST(DisplayPhasedPotentialColour, SameBitsAsPotentialColour) {
  std::mt19937 random(20261216);
  std::uniform_real_distribution<float> potential(0.95f, 2.05f), brightness(0.0f, 1.0f);
  std::vector<float> potentials = {0.0f, 0.95f, 1.0f, 1.5f, 2.0f, 2.05f, 3.999f, 4.0f, 1e9f,
                                   -1.0f, -0.0f, std::numeric_limits<float>::quiet_NaN(),
                                   std::numeric_limits<float>::infinity()};
  for (int i = 0; i < 2000; ++i) potentials.push_back(potential(random));
  std::vector<double> times;
  double t = 0.0;
  for (int frame = 0; frame < 300; ++frame, t += 0.01) times.push_back(t);
  for (const double late : {1234.56, 20000.0, 39999.99, 40000.0, 120000.0, -3.0}) times.push_back(late);
  long compared = 0;
  for (const double time : times) {
    const FramePhases frame = FramePhasesAt(time);
    for (const float p : potentials) {
      const float b = compared % 3 ? 1.0f : brightness(random);
      ASSERT_EQ(PhasedPotentialColour(p, b, PhasesOf(p), frame), PotentialColour(p, b, time))
          << "p=" << p << " t=" << time;
      ++compared;
    }
  }
  EXPECT_GT(compared, 600000);
}

// Times at which sin(k s) lies within rounding noise of the midpoint
// between two floats: where only the exact sine can tell which way the
// float rounds.
TEST(DisplayPhasedPotentialColour, SameSineWhereItRoundsHalfway) {
  std::mt19937 random(1216);
  std::uniform_real_distribution<float> potential(0.95f, 2.05f), sine(-0.999f, 0.999f);
  std::uniform_int_distribution<int> turns(0, 40);
  const double factors[3] = {7.0, 9.0, 11.0};
  int compared = 0;
  for (int i = 0; i < 30000; ++i) {
    const int k = i % 3;
    const float p = potential(random);
    const float f = sine(random);
    const double midpoint = (static_cast<double>(f) + std::nextafter(f, 2.0f)) / 2.0;
    const double angle = std::asin(midpoint) + 2.0 * 3.141592653589793 * turns(random);
    const double t = angle / factors[k] - static_cast<double>(p);
    if (t < 0.0) continue;
    const double s = static_cast<double>(p) + t;
    const float phased = PhasedSine(PhasesOf(p), FramePhasesAt(t), k, s);
    const float direct = SineAsFloat(factors[k] * s);
    ASSERT_EQ(std::memcmp(&phased, &direct, sizeof phased), 0) << "p=" << p << " t=" << t << " k=" << k;
    ++compared;
  }
  EXPECT_GT(compared, 20000);
}

TEST_F(DisplayPotentialAnimation, PhasedFramePaintsWhatTheDirectOneDoes) {
  const std::vector<std::string> rows = {
      "R##.#",
      ".#B..",
  };
  ASSERT_TRUE(PublishScene(rows, {1.9f, 1.5f, -1.0f, 1.2f}, {1.0f, 0.25f, 0.5f, 1.0f}));
  std::vector<PotentialPhases> phases;
  for (std::int32_t k = 0; k < g_nodeCount; ++k) phases.push_back(PhasesOf(g_nodes[k].potential));
  for (const double t : {0.0, 0.37, 812.5}) {
    g_animTime = t;
    AnimatePotentials();
    std::vector<std::uint32_t> direct;
    for (std::int32_t y = 0; y < 2; ++y) {
      for (std::int32_t x = 0; x < 5; ++x) direct.push_back(ReadPixel(g_rightImage, x, y));
    }
    // Scribble over the nodes so that a node left unpainted shows.
    for (std::int32_t k = 0; k < g_nodeCount; ++k) WritePixel(g_rightImage, g_nodes[k].x, g_nodes[k].y, 0x123456);
    AnimatePotentialsPhased(phases.data());
    for (std::int32_t y = 0; y < 2; ++y) {
      for (std::int32_t x = 0; x < 5; ++x) {
        EXPECT_EQ(ReadPixel(g_rightImage, x, y), direct[static_cast<std::size_t>(y) * 5 + x])
            << x << "," << y << " t=" << t;
      }
    }
  }
}

}  // namespace
