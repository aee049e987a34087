// The generated pictures are the benchmark's input: a picture that misses
// the size in its name, loses a terminal, or reads back from its BMP file
// other than it was drawn is not the picture the tables name.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "analysis/conductor_grid.h"
#include "bench/bmp_file.h"
#include "bench/pictures.h"
#include "image/image_surface.h"

namespace {

struct Drawn {
  ImageSurface surface;
  explicit Drawn(const BenchPicture& p) { EXPECT_TRUE(DrawPicture(p, surface)) << p.name; }
  ~Drawn() { DestroySurface(surface); }
};

std::int32_t RedPixelsInside(const ImageSurface& s) {
  std::int32_t count = 0;
  for (std::int32_t y = 0; y < s.height; ++y) {
    for (std::int32_t x = 1; x + 1 < s.width; ++x) count += ReadPixel(s, x, y) == 0x0000FF;
  }
  return count;
}

TEST(IrregularPictures, HoldTheirNodeCountAndBothTerminalColumns) {
  const struct {
    BenchPicture picture;
    std::int32_t nodes;
    bool redPatchInside;
  } cases[] = {
      {WallsOf(3000), 3000, true},    {WallsOf(20000), 20000, true},    {WallsOf(100000), 100000, true},
      {LayoutOf(3000), 3000, false},  {LayoutOf(20000), 20000, false},  {LayoutOf(100000), 100000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture.name);
    Drawn d(c.picture);
    ConductorGrid* grid = BuildConductorGrid(d.surface);
    ASSERT_NE(grid, nullptr);
    // Counted by the analysis' own classification, not by the generator.
    EXPECT_NEAR(grid->nodeCount, c.nodes, c.nodes * 0.005);
    std::free(grid);
    for (std::int32_t y = 0; y < d.surface.height; ++y) {
      ASSERT_EQ(ReadPixel(d.surface, 0, y), 0x0000FFu) << "red column, row " << y;
      ASSERT_EQ(ReadPixel(d.surface, d.surface.width - 1, y), 0xFF0000u) << "blue column, row " << y;
    }
    EXPECT_EQ(RedPixelsInside(d.surface) > 0, c.redPatchInside);
  }
}

TEST(BmpFile, ReadsBackPixelForPixel) {
  // 5 pixels of 3 bytes: rows padded to 16 bytes; and a generated picture.
  ImageSurface small;
  ASSERT_TRUE(CreateSurface(small, 5, 3));
  for (std::int32_t y = 0; y < 3; ++y) {
    for (std::int32_t x = 0; x < 5; ++x) WritePixel(small, x, y, 0x010203u * static_cast<std::uint32_t>(1 + x + 5 * y));
  }
  Drawn walls(WallsOf(3000));
  const std::string path = testing::TempDir() + "vellumox_bench_bmp_test.bmp";
  for (const ImageSurface* s : {&small, &walls.surface}) {
    ASSERT_TRUE(WriteBmpFile(*s, path.c_str()));
    ImageSurface back;
    const char* reason = nullptr;
    ASSERT_TRUE(LoadSurfaceFromFile(back, path.c_str(), &reason)) << (reason != nullptr ? reason : "");
    ASSERT_EQ(back.width, s->width);
    ASSERT_EQ(back.height, s->height);
    std::int32_t differing = 0;
    for (std::int32_t y = 0; y < s->height; ++y) {
      for (std::int32_t x = 0; x < s->width; ++x) differing += ReadPixel(back, x, y) != ReadPixel(*s, x, y);
    }
    EXPECT_EQ(differing, 0) << s->width << " x " << s->height;
    DestroySurface(back);
  }
  DestroySurface(small);
  std::remove(path.c_str());
}

}  // namespace
