#include <gtest/gtest.h>

#include "display/shown_views.h"
#include "display/view_reduction.h"
#include "tests/unit/display_scene.h"

namespace {

class DisplayViewReduction : public ::testing::Test {
 protected:
  void TearDown() override {
    ClearScene();
    DestroySurface(g_shownViews.left);
    DestroySurface(g_shownViews.right);
    g_shownViews = ShownViews{};
    g_animTime = 0.0;
  }
};

TEST_F(DisplayViewReduction, EveryShownPixelIsTheRoundedMeanOfItsFootprint) {
  ImageSurface source, target;
  ASSERT_TRUE(CreateSurface(source, 5, 3));
  ASSERT_TRUE(CreateSurface(target, 2, 1));
  // Columns 0-1 and 2-4 of all three rows.
  const std::uint32_t rows[3][5] = {
      {SceneRgb(255, 0, 0), SceneRgb(0, 0, 0), SceneRgb(10, 20, 30), SceneRgb(10, 20, 30), SceneRgb(10, 20, 31)},
      {SceneRgb(255, 0, 0), SceneRgb(0, 0, 0), SceneRgb(10, 20, 30), SceneRgb(10, 20, 30), SceneRgb(10, 20, 30)},
      {SceneRgb(255, 0, 1), SceneRgb(0, 0, 0), SceneRgb(10, 20, 30), SceneRgb(10, 20, 30), SceneRgb(10, 20, 32)},
  };
  for (std::int32_t y = 0; y < 3; ++y) {
    for (std::int32_t x = 0; x < 5; ++x) WritePixel(source, x, y, rows[y][x]);
  }
  ReduceSurface(source, target);
  EXPECT_EQ(ReadPixel(target, 0, 0), SceneRgb(128, 0, 0));   // 765 / 6 = 127.5 rounds up; 1 / 6 down
  EXPECT_EQ(ReadPixel(target, 1, 0), SceneRgb(10, 20, 30));  // 273 / 9 = 30.3
  DestroySurface(source);
  DestroySurface(target);
}

// A reduced potential view: one node coloured per shown pixel, mixed by
// area with the pixels that never change.
TEST_F(DisplayViewReduction, AnimatedCellsMixTheNearestNodeWithTheFixedPixels) {
  const std::vector<std::string> rows = {
      "R###..",
      "R###..",
      "R##B..",
      "R##B..",
  };
  std::vector<float> potentials;
  for (int k = 0; k < 10; ++k) potentials.push_back(1.1f + 0.08f * k);
  ASSERT_TRUE(PublishScene(rows, potentials));
  // Two by two pixels per shown pixel.
  const std::vector<ReducedCell> cells = PlanReducedView(*g_grid, g_nodes, g_rightImage, 3, 2);
  ASSERT_EQ(cells.size(), 6u);
  EXPECT_EQ(cells[2].nodeShare, 0.0f);  // insulator only
  EXPECT_EQ(cells[0].nodeShare, 0.5f);
  EXPECT_EQ(cells[1].nodeShare, 1.0f);
  // Of the pixels (2,2) and (2,3) nearest the middle of theirs, the first.
  EXPECT_EQ(cells[4].potential, g_nodes[g_grid->cells[2 * 6 + 2]].potential);

  ImageSurface shown;
  ASSERT_TRUE(CreateSurface(shown, 3, 2));
  ReduceSurface(g_rightImage, shown);
  std::vector<PotentialPhases> phases;
  for (const ReducedCell& cell : cells) phases.push_back(PhasesOf(cell.potential));
  const double t = 0.42;
  AnimateReducedView(cells, phases.data(), FramePhasesAt(t), shown);

  // Half the footprint the node's colour, half the fixed pixels.
  const auto mixed = [&](std::size_t k, const int fixedSum[3]) {
    const std::uint32_t colour = PotentialColour(cells[k].potential, cells[k].brightness, t);
    std::uint32_t result = 0;
    for (int c = 0; c < 3; ++c) {
      const int sum = fixedSum[c] + 2 * static_cast<int>(colour >> (8 * c) & 0xFF);
      result |= static_cast<std::uint32_t>((sum + 2) / 4) << (8 * c);
    }
    return result;
  };
  const int red[3] = {2 * 255, 2 * 4, 0}, blue[3] = {0, 2 * 25, 2 * 255};
  EXPECT_EQ(ReadPixel(shown, 0, 0), mixed(0, red));
  EXPECT_EQ(ReadPixel(shown, 0, 1), mixed(3, red));
  EXPECT_EQ(ReadPixel(shown, 1, 1), mixed(4, blue));
  EXPECT_EQ(ReadPixel(shown, 2, 0), SceneRgb(0, 0, 0));
  EXPECT_EQ(ReadPixel(shown, 2, 1), SceneRgb(0, 0, 0));
  // Wholly of nodes: exactly the colour of the node it shows.
  EXPECT_EQ(ReadPixel(shown, 1, 0), PotentialColour(cells[1].potential, 1.0f, t));
  DestroySurface(shown);
}

// The shown views at the hand-over and in every frame: whole views paint
// the view image as a frame of every node does; reduced ones leave it alone.
TEST_F(DisplayViewReduction, ShownViewsFollowTheLayout) {
  const std::vector<std::string> rows = {
      "R####B",
      "R####B",
  };
  ASSERT_TRUE(PublishScene(rows, {1.9f, 1.7f, 1.5f, 1.3f, 1.9f, 1.7f, 1.5f, 1.3f}));

  ShowPictures(FitViews(6, 2, 0, 1000, 1000));
  EXPECT_FALSE(HoldsBitmap(g_shownViews.left));
  ShowResults();
  g_animTime = 0.25;
  AnimateShownViews();
  for (std::int32_t k = 0; k < g_nodeCount; ++k) {
    EXPECT_EQ(ReadPixel(g_rightImage, g_nodes[k].x, g_nodes[k].y),
              PotentialColour(g_nodes[k].potential, 1.0f, 0.25));
  }

  ASSERT_TRUE(PublishScene(rows, {1.9f, 1.7f, 1.5f, 1.3f, 1.9f, 1.7f, 1.5f, 1.3f}));
  const ViewLayout reduced = FitViews(6, 2, 0, 6, 29);  // views of 3 x 1
  ASSERT_TRUE(IsReduced(reduced));
  ShowPictures(reduced);
  ASSERT_EQ(g_shownViews.right.width, 3);
  EXPECT_EQ(ReadPixel(g_shownViews.right, 0, 0), SceneRgb(255, 130, 128));  // red and white
  ShowResults();
  AnimateShownViews();
  EXPECT_EQ(ReadPixel(g_rightImage, 1, 0), ScenePictureColour('#'));  // the image keeps its pixels
  const std::uint32_t middle = PotentialColour(1.7f, 1.0f, 0.25);  // node of (2,0) nearest the middle
  EXPECT_EQ(ReadPixel(g_shownViews.right, 1, 0), middle);
}

// The hand-over paints the first frame itself, and every tick moves the
// clock by one step: the potential view never waits for the timer with
// the bare picture, and runs at its pace of 0.01 a tick.
TEST_F(DisplayViewReduction, HandOverShowsFrameZeroAndEachTickOneStep) {
  const std::vector<std::string> rows = {
      "R##.B",
      "R###B",
  };
  const std::vector<float> potentials = {1.8f, 1.6f, 1.75f, 1.5f, 1.25f};
  ASSERT_TRUE(PublishScene(rows, potentials));
  ShowPictures(FitViews(5, 2, 0, 1000, 1000));
  g_animTime = 3.7;  // left over from the previous picture
  PresentResults();
  for (std::int32_t k = 0; k < g_nodeCount; ++k) {
    EXPECT_EQ(ReadPixel(g_rightImage, g_nodes[k].x, g_nodes[k].y),
              PotentialColour(g_nodes[k].potential, 1.0f, 0.0))
        << "node " << k << " at the hand-over";
  }
  // The current-density map is painted over the white conductor.
  EXPECT_NE(ReadPixel(g_leftImage, 1, 1), ScenePictureColour('#'));

  double clock = 0.0;
  for (int tick = 1; tick <= 3; ++tick) {
    clock += 0.01;
    ASSERT_EQ(g_animTime, clock) << "before tick " << tick;
    AdvanceAnimation();
    for (std::int32_t k = 0; k < g_nodeCount; ++k) {
      EXPECT_EQ(ReadPixel(g_rightImage, g_nodes[k].x, g_nodes[k].y),
                PotentialColour(g_nodes[k].potential, 1.0f, clock))
          << "node " << k << " at tick " << tick;
    }
  }
}

}  // namespace
