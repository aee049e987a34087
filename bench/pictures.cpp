#include "bench/pictures.h"

#include <cmath>

#include "res/sample_bitmap.h"

namespace {

const std::uint32_t BLACK = 0x000000;
const std::uint32_t WHITE = 0xFFFFFF;
const std::uint32_t RED = 0x0000FF;
const std::uint32_t BLUE = 0xFF0000;

void Fill(ImageSurface& s, int x0, int y0, int x1, int y1, std::uint32_t colour) {
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) WritePixel(s, x, y, colour);
  }
}

void DrawRectangle(ImageSurface& s, int w, int h) {
  Fill(s, 0, 0, 0, h - 1, RED);
  Fill(s, 1, 0, w, h - 1, WHITE);
  Fill(s, w + 1, 0, w + 1, h - 1, BLUE);
}

// One path through lanes of 4 rows: the current runs the whole length.
void DrawMeander(ImageSurface& s, int w, int lanes) {
  const int lane = 4;
  Fill(s, 1, 0, w, lanes * (lane + 1) - 2, WHITE);
  for (int k = 0; k + 1 < lanes; ++k) {
    const int y = k * (lane + 1) + lane;
    if (k % 2 == 0) {
      Fill(s, 1, y, w - lane, y, BLACK);
    } else {
      Fill(s, lane + 1, y, w, y, BLACK);
    }
  }
  Fill(s, 0, 0, 0, lane - 1, RED);
  const int last = (lanes - 1) * (lane + 1);
  Fill(s, (lanes % 2 == 1) ? w + 1 : 0, last, (lanes % 2 == 1) ? w + 1 : 0, last + lane - 1, BLUE);
}

// Below the strip: islands of 1, 4 and 9 squares in 4 x 4 cells. Those in
// the first column touch the red terminal; all others float.
void DrawPieces(ImageSurface& s, int w, int islandRows) {
  const int strip = 50;
  DrawRectangle(s, w, strip);
  Fill(s, 0, strip, 0, strip + 4 * islandRows, RED);
  for (int row = 0; row < islandRows; ++row) {
    for (int col = 0; col < w / 4; ++col) {
      const int size = 1 + (row + col) % 3;
      const int x0 = 1 + col * 4;
      const int y0 = strip + 1 + row * 4;
      Fill(s, x0, y0, x0 + size - 1, y0 + size - 1, WHITE);
    }
  }
}

BenchPicture RectangleOf(const char* family, std::int32_t nodes, double aspect) {
  const std::int32_t w = static_cast<std::int32_t>(std::lround(std::sqrt(nodes * aspect)));
  const std::int32_t h = static_cast<std::int32_t>(std::lround(static_cast<double>(nodes) / w));
  const std::string size = nodes % 1000 == 0 ? std::to_string(nodes / 1000) + "k" : std::to_string(nodes);
  return {std::string(family) + "-" + size, family, SHAPE_RECTANGLE, w, h};
}

}  // namespace

bool DrawPicture(const BenchPicture& p, ImageSurface& surface) {
  switch (p.shape) {
    case SHAPE_SAMPLE:
      return LoadSurfaceFromMemory(surface, g_sampleBitmap, g_sampleBitmapSize, nullptr);
    case SHAPE_RECTANGLE:
      if (!CreateSurface(surface, p.a + 2, p.b)) return false;
      DrawRectangle(surface, p.a, p.b);
      return true;
    case SHAPE_MEANDER:
      if (!CreateSurface(surface, p.a + 2, p.b * 5 - 1)) return false;
      DrawMeander(surface, p.a, p.b);
      return true;
    case SHAPE_PIECES:
      if (!CreateSurface(surface, p.a + 2, 50 + 4 * p.b + 1)) return false;
      DrawPieces(surface, p.a, p.b);
      return true;
  }
  return false;
}

BenchPicture BlockOf(std::int32_t nodes) { return RectangleOf("block", nodes, 5.0 / 4.0); }

BenchPicture StripOf(std::int32_t nodes) { return RectangleOf("strip", nodes, 3.0); }

std::vector<BenchPicture> FullPictureSet() {
  std::vector<BenchPicture> set = {{"sample", "sample", SHAPE_SAMPLE, 0, 0}};
  for (std::int32_t n : {1000, 5000, 20000, 50000, 100000}) set.push_back(BlockOf(n));
  for (std::int32_t n : {1000, 5000, 20000, 30000, 50000, 100000}) set.push_back(StripOf(n));
  set.push_back({"meander-20k", "meander", SHAPE_MEANDER, 200, 25});
  set.push_back({"pieces-16k", "pieces", SHAPE_PIECES, 200, 25});
  return set;
}

std::vector<BenchPicture> QuickPictureSet() {
  return {{"sample", "sample", SHAPE_SAMPLE, 0, 0},
          BlockOf(1000),
          StripOf(300),
          {"meander-1k", "meander", SHAPE_MEANDER, 50, 5},
          {"pieces-2k", "pieces", SHAPE_PIECES, 40, 6}};
}
