#include "bench/pictures.h"

#include <algorithm>
#include <cmath>

#include "bench/drawing.h"
#include "bench/layout_picture.h"
#include "bench/walls_picture.h"
#include "res/sample_bitmap.h"

namespace {

void DrawRectangle(ImageSurface& s, int w, int h) {
  Fill(s, 1, 0, w, h - 1, WHITE);
  DrawTerminalColumns(s, w, h);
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

// The shapes that make elimination orders work hard: holes and slits bend
// the separators, floating islands must be found and left out, and the
// pocket is a piece that carries no current yet hangs on the rest by one
// pixel.
void DrawHoles(ImageSurface& s, int w, int h) {
  DrawRectangle(s, w, h);
  const int pitch = std::max(12, w / 16);
  const int hole = pitch * 3 / 10;
  const int island = std::max(1, pitch * 12 / 100);
  for (int j = 0; (j + 1) * pitch <= h; ++j) {
    for (int i = 0; (i + 1) * pitch <= w; ++i) {
      const int cx = 1 + i * pitch + pitch / 2;
      const int cy = j * pitch + pitch / 2;
      FillDisk(s, cx, cy, hole, BLACK);
      if ((i + j) % 2 == 0) FillDisk(s, cx, cy, island, WHITE);
    }
  }
  // Slits between the hole columns, a third of the height, alternately
  // from the top and from the bottom edge.
  for (int i = 1; i * pitch < w; ++i) {
    const int x = 1 + i * pitch;
    if (i % 2 == 0) {
      Fill(s, x, 0, x, h / 3, BLACK);
    } else {
      Fill(s, x, h - 1 - h / 3, x, h - 1, BLACK);
    }
  }
  // The pocket: a walled square, open by one pixel in its left wall.
  const int side = std::max(6, w / 8);
  const int x0 = 1 + w / 2 + pitch / 2 - side / 2;
  const int y0 = h / 2 - side / 2;
  Fill(s, x0, y0, x0 + side - 1, y0 + side - 1, BLACK);
  Fill(s, x0 + 1, y0 + 1, x0 + side - 2, y0 + side - 2, WHITE);
  WritePixel(s, x0, y0 + side / 2, WHITE);
}

std::string SizeName(std::int32_t nodes) {
  if (nodes % 1000000 == 0) return std::to_string(nodes / 1000000) + "M";
  if (nodes % 1000 == 0) return std::to_string(nodes / 1000) + "k";
  return std::to_string(nodes);
}

BenchPicture RectangleOf(const char* family, std::int32_t nodes, double aspect) {
  const std::int32_t w = static_cast<std::int32_t>(std::lround(std::sqrt(nodes * aspect)));
  const std::int32_t h = static_cast<std::int32_t>(std::lround(static_cast<double>(nodes) / w));
  return {std::string(family) + "-" + SizeName(nodes), family, SHAPE_RECTANGLE, w, h};
}

// Conducting squares of a drawn picture: every pixel that is none of the
// generators' black, red and blue.
std::int64_t ConductingPixels(const ImageSurface& s) {
  std::int64_t count = 0;
  for (std::int32_t y = 0; y < s.height; ++y) {
    for (std::int32_t x = 0; x < s.width; ++x) {
      const std::uint32_t c = ReadPixel(s, x, y);
      count += c != BLACK && c != RED && c != BLUE;
    }
  }
  return count;
}

// A 5:4 box of `shape` that holds about `nodes` conducting squares. The
// share the generator leaves conducting depends on the size, so the box is
// drawn, counted and scaled until it is within half a percent, four times
// at most.
BenchPicture SizedToNodes(const char* family, PictureShape shape, std::int32_t nodes, bool onlyTwoThreads) {
  BenchPicture p = RectangleOf(family, nodes, 5.0 / 4.0);
  p.shape = shape;
  p.onlyTwoThreads = onlyTwoThreads;
  for (int round = 0; round < 4; ++round) {
    ImageSurface s;
    if (!DrawPicture(p, s)) break;
    const double conducting = static_cast<double>(ConductingPixels(s));
    DestroySurface(s);
    if (conducting <= 0 || std::abs(conducting / nodes - 1.0) < 0.005) break;
    const double grow = std::sqrt(nodes / conducting);
    p.a = static_cast<std::int32_t>(std::lround(p.a * grow));
    p.b = static_cast<std::int32_t>(std::lround(p.b * grow));
  }
  return p;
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
    case SHAPE_HOLES:
      if (!CreateSurface(surface, p.a + 2, p.b)) return false;
      DrawHoles(surface, p.a, p.b);
      return true;
    case SHAPE_WALLS:
      if (!CreateSurface(surface, p.a + 2, p.b)) return false;
      DrawWalls(surface, p.a, p.b);
      return true;
    case SHAPE_LAYOUT:
      if (!CreateSurface(surface, p.a + 2, p.b)) return false;
      DrawLayout(surface, p.a, p.b);
      return true;
  }
  return false;
}

BenchPicture BlockOf(std::int32_t nodes) { return RectangleOf("block", nodes, 5.0 / 4.0); }

BenchPicture StripOf(std::int32_t nodes) { return RectangleOf("strip", nodes, 3.0); }

BenchPicture HolesOf(std::int32_t nodes) {
  // The holes' share of the box depends on the whole-pixel pitch and radii:
  // grow the box until the disks (island disks given back) leave `nodes`.
  BenchPicture p = RectangleOf("holes", nodes, 5.0 / 4.0);
  for (int round = 0; round < 4; ++round) {
    const int pitch = std::max(12, p.a / 16);
    const double hole = pitch * 3 / 10;
    const double island = std::max(1, pitch * 12 / 100);
    const double disks = static_cast<double>(p.a / pitch) * (p.b / pitch);
    const double conducting =
        static_cast<double>(p.a) * p.b - disks * M_PI * (hole * hole - island * island / 2) - p.a / pitch * p.b / 3.0;
    const double grow = std::sqrt(nodes / conducting);
    p.a = static_cast<std::int32_t>(std::lround(p.a * grow));
    p.b = static_cast<std::int32_t>(std::lround(p.b * grow));
  }
  p.name = "holes-" + SizeName(nodes);
  p.shape = SHAPE_HOLES;
  return p;
}

BenchPicture WallsOf(std::int32_t nodes) { return SizedToNodes("walls", SHAPE_WALLS, nodes, false); }

BenchPicture LayoutOf(std::int32_t nodes) { return SizedToNodes("layout", SHAPE_LAYOUT, nodes, false); }

std::vector<BenchPicture> FullPictureSet() {
  std::vector<BenchPicture> set = {{"sample", "sample", SHAPE_SAMPLE, 0, 0}};
  for (std::int32_t n : {1000, 5000, 20000, 50000, 100000, 250000, 1000000, 4000000}) set.push_back(BlockOf(n));
  for (std::int32_t n : {1000, 5000, 20000, 30000, 50000, 100000}) set.push_back(StripOf(n));
  set.push_back({"meander-20k", "meander", SHAPE_MEANDER, 200, 25});
  set.push_back({"pieces-16k", "pieces", SHAPE_PIECES, 200, 25});
  for (std::int32_t n : {20000, 100000, 250000, 1000000, 4000000}) set.push_back(HolesOf(n));
  for (std::int32_t n : {20000, 100000, 250000, 1000000, 4000000}) set.push_back(WallsOf(n));
  for (std::int32_t n : {20000, 100000, 250000, 1000000, 4000000}) set.push_back(LayoutOf(n));
  // 16 million squares, on two threads alone.
  set.push_back({"block-16M", "block", SHAPE_RECTANGLE, 4000, 4000, true});
  set.push_back(SizedToNodes("walls", SHAPE_WALLS, 16000000, true));
  return set;
}

std::vector<BenchPicture> QuickPictureSet() {
  return {{"sample", "sample", SHAPE_SAMPLE, 0, 0},
          BlockOf(1000),
          StripOf(300),
          {"meander-1k", "meander", SHAPE_MEANDER, 50, 5},
          {"pieces-2k", "pieces", SHAPE_PIECES, 40, 6},
          HolesOf(3000),
          WallsOf(3000),
          LayoutOf(3000)};
}
