#include <gtest/gtest.h>

#include <cstdlib>

#include "analysis/conductor_grid.h"
#include "image/image_surface.h"
#include "tests/support/generated_pictures.h"
#include "tests/support/picture_builders.h"

namespace {

std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | g << 8 | b << 16; }

struct ClassCase {
  std::uint32_t r, g, b;
  std::int32_t expected;  // CELL_* or 0 for "conducts"
};

// Thresholds and rule order: darkness first, then red, then blue.
const ClassCase kClassCases[] = {
    {16, 17, 17, CELL_INSULATOR},       // S = 50
    {17, 17, 17, 0},                    // S = 51, 3R = 51 is not above S
    {17, 17, 16, CELL_INSULATOR},       // S = 50
    {20, 20, 11, CELL_RED_TERMINAL},    // just above the darkness threshold
    {30, 10, 10, CELL_INSULATOR},       // red bias, but dark: darkness wins
    {255, 0, 255, CELL_RED_TERMINAL},   // magenta: red is tested first
    {255, 4, 0, CELL_RED_TERMINAL},
    {0, 25, 255, CELL_BLUE_TERMINAL},
    {17, 17, 18, CELL_BLUE_TERMINAL},   // 3B = 54 > S = 52
    {18, 17, 17, CELL_RED_TERMINAL},
    {17, 18, 17, 0},                    // green never makes a terminal
    {0, 255, 0, 0},
    {128, 128, 128, 0},
    {255, 255, 255, 0},
    {100, 100, 0, CELL_RED_TERMINAL},   // yellow: 3R = 300 > S = 200
    {0, 100, 100, CELL_BLUE_TERMINAL},  // cyan
    {100, 100, 100, 0},                 // grey: 3R = S
};

TEST(ConductorGrid, ClassifiesEachColourByThresholdAndRuleOrder) {
  for (const ClassCase& c : kClassCases) {
    SCOPED_TRACE(testing::Message() << "colour (" << c.r << ", " << c.g << ", " << c.b << ")");
    // A white pixel first, so that a conducting test pixel becomes node 1.
    ResetPicture(2, 1);
    PaintPixel(0, 0, '#');
    WritePixel(g_leftImage, 1, 0, Rgb(c.r, c.g, c.b));
    ConductorGrid* grid = BuildConductorGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->cells[1], c.expected == 0 ? 1 : c.expected);
    EXPECT_EQ(grid->nodeCount, c.expected == 0 ? 2 : 1);
    std::free(grid);
  }
  ClearPicture();
}

TEST(ConductorGrid, StoresBrightnessOfEveryPixelWhateverItsClass) {
  ResetPicture(4, 1);
  WritePixel(g_leftImage, 0, 0, Rgb(255, 255, 255));
  WritePixel(g_leftImage, 1, 0, Rgb(0, 0, 0));
  WritePixel(g_leftImage, 2, 0, Rgb(255, 4, 0));
  WritePixel(g_leftImage, 3, 0, Rgb(10, 200, 30));
  ConductorGrid* grid = BuildConductorGrid();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->brightness[0], 255.0f);
  EXPECT_EQ(grid->brightness[1], 0.0f);
  // Single precision, green term plus red term first, then blue.
  EXPECT_EQ(grid->brightness[2], (4.0f * 0.7152f + 255.0f * 0.2126f) + 0.0f * 0.0722f);
  EXPECT_EQ(grid->brightness[3], (200.0f * 0.7152f + 10.0f * 0.2126f) + 30.0f * 0.0722f);
  std::free(grid);
  ClearPicture();
}

TEST(ConductorGrid, NumbersNodesRowByRowAndRecordsTheHeader) {
  DrawPicture({
      ".....#",
      "#R..B#",
      "..##..",
  });
  ConductorGrid* grid = BuildConductorGrid();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->width, 6);
  EXPECT_EQ(grid->height, 3);
  EXPECT_EQ(grid->nodeCount, 5);
  const std::int32_t expected[] = {
      -1, -1, -1, -1, -1, 0,   //
      1,  -2, -1, -1, -3, 2,   //
      -1, -1, 3,  4,  -1, -1,  //
  };
  for (int i = 0; i < 18; ++i) EXPECT_EQ(grid->cells[i], expected[i]) << "cell " << i;
  std::free(grid);
  ClearPicture();
}

TEST(ConductorGrid, GivesNoGridWithoutAConductingPixel) {
  const std::vector<std::vector<std::string>> pictures = {
      {"...", "..."},
      {"RRB", "BBR"},
      {},  // 0 x 0
  };
  for (const auto& art : pictures) {
    DrawPicture(art);
    EXPECT_EQ(BuildConductorGrid(), nullptr);
  }
  // Insulator and terminals in every mix and size.
  Rng rng(7);
  for (int i = 0; i < 10; ++i) {
    RandomPixels(rng, Uniform(rng, 1, 12), Uniform(rng, 1, 12), "...RB");
    EXPECT_EQ(BuildConductorGrid(), nullptr) << "picture " << i;
  }
  ClearPicture();
}

TEST(ConductorGrid, RefusesAPixelCountBeyondThe32BitRange) {
  // 65536 x 65537 wraps to 65536 in 32 bits: a grid must not be built from
  // the wrapped count. No pixel store is needed, as nothing may be read.
  ClearPicture();
  g_leftImage.width = 65536;
  g_leftImage.height = 65537;
  EXPECT_EQ(BuildConductorGrid(), nullptr);
  g_leftImage = ImageSurface{};
}

}  // namespace

TEST(PictureFitsGrid, PixelCountMustFitASigned32BitInteger) {
  const struct {
    std::int64_t width, height;
    bool fits;
  } cases[] = {
      {46340, 46340, true},   {46341, 46341, false}, {2147483647, 1, true}, {2147483648LL, 1, false},
      {65536, 32768, false},  {65535, 32768, true},  {0, 0, true},          {-1, 5, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PictureFitsGrid(c.width, c.height), c.fits) << c.width << " x " << c.height;
  }
}
