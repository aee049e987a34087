#include "bench/walls_picture.h"

#include <algorithm>

#include "bench/drawing.h"

// Features come in scales, from a quarter of the width down to 8 pixels,
// each half the one above: four times as many holes (each scale takes about
// the same share of the area) and twice as many walls (each scale the same
// length of wall; four times as many would close the finest walls into
// cells that cut off most of a large picture). Every position and size
// is a fraction of the picture drawn from a generator seeded by the scale
// alone, so a picture a few pixels larger is the same picture drawn larger
// (its node count grows smoothly with the size), and a larger picture adds
// finer detail rather than more of the same. Walls, slits and gaps are one
// to three pixels at every size, as in a drawing.

namespace {

const std::uint64_t SEED = 20240611;

// A wall one or two pixels thick, horizontal or vertical, of one to three
// scales, with one to three gaps of one to three pixels.
void DrawWall(ImageSurface& s, int w, int h, double scale, Random& r) {
  const bool horizontal = Uniform(r) < 0.5;
  const int x = 1 + static_cast<int>(Uniform(r) * w);
  const int y = static_cast<int>(Uniform(r) * h);
  const int length = static_cast<int>(scale * (1.0 + 2.0 * Uniform(r)));
  const int thick = Between(r, 1, 2);
  if (horizontal) {
    Fill(s, x, y, x + length - 1, y + thick - 1, BLACK);
  } else {
    Fill(s, x, y, x + thick - 1, y + length - 1, BLACK);
  }
  for (int gaps = Between(r, 1, 3); gaps > 0; --gaps) {
    const int at = static_cast<int>(Uniform(r) * length);
    const int gap = Between(r, 1, 3);
    if (horizontal) {
      Fill(s, x + at, y, x + at + gap - 1, y + thick - 1, WHITE);
    } else {
      Fill(s, x, y + at, x + thick - 1, y + at + gap - 1, WHITE);
    }
  }
}

// A round or rectangular hole of 0.3 to 0.7 scales across; every other one
// (by a coin) holds an island of the same shape, under half its size, that
// touches nothing.
void DrawHole(ImageSurface& s, int w, int h, double scale, Random& r) {
  const bool round = Uniform(r) < 0.5;
  const int cx = 1 + static_cast<int>(Uniform(r) * w);
  const int cy = static_cast<int>(Uniform(r) * h);
  const int rx = std::max(1, static_cast<int>(scale * (0.15 + 0.2 * Uniform(r))));
  const int ry = round ? rx : std::max(1, static_cast<int>(scale * (0.15 + 0.2 * Uniform(r))));
  const bool island = Uniform(r) < 0.5;
  if (round) {
    FillDisk(s, cx, cy, rx, BLACK);
  } else {
    Fill(s, cx - rx, cy - ry, cx + rx, cy + ry, BLACK);
  }
  if (!island || std::min(rx, ry) < 3) return;
  const int ix = rx * 2 / 5;
  const int iy = ry * 2 / 5;
  if (round) {
    FillDisk(s, cx, cy, ix, WHITE);
  } else {
    Fill(s, cx - ix, cy - iy, cx + ix, cy + iy, WHITE);
  }
}

// A slit from the top or bottom edge, 15 to 45 % of the height, one or two
// pixels thick, crossed by a gap half the time.
void DrawSlit(ImageSurface& s, int w, int h, Random& r) {
  const int x = 1 + static_cast<int>(Uniform(r) * w);
  const int length = static_cast<int>(h * (0.15 + 0.3 * Uniform(r)));
  const int thick = Between(r, 1, 2);
  const bool fromTop = Uniform(r) < 0.5;
  const int y0 = fromTop ? 0 : h - length;
  Fill(s, x, y0, x + thick - 1, y0 + length - 1, BLACK);
  if (Uniform(r) < 0.5) {
    const int at = y0 + static_cast<int>(Uniform(r) * length);
    Fill(s, x, at, x + thick - 1, at + Between(r, 1, 3) - 1, WHITE);
  }
}

}  // namespace

void DrawWalls(ImageSurface& s, int w, int h) {
  Fill(s, 1, 0, w, h - 1, WHITE);
  int level = 0;
  for (double scale = w / 4.0; scale >= 8.0; scale /= 2.0, ++level) {
    Random r{SEED + static_cast<std::uint64_t>(level)};
    for (int k = 0; k < (8 << level); ++k) DrawWall(s, w, h, scale, r);
    for (int k = 0; k < (3 << (2 * level)); ++k) DrawHole(s, w, h, scale, r);
  }
  Random r{SEED - 1};
  for (int k = 0; k < 8; ++k) DrawSlit(s, w, h, r);
  // A red patch inside the right half: current also flows out of the
  // middle of the picture, not only from its edge.
  const int side = std::max(3, w / 20);
  const int px = 1 + static_cast<int>((0.55 + 0.2 * Uniform(r)) * w);
  const int py = static_cast<int>((0.3 + 0.4 * Uniform(r)) * h);
  Fill(s, px, py, px + side - 1, py + side - 1, RED);
  DrawTerminalColumns(s, w, h);
}
