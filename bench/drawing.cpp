/*
 * Draws shapes one pixel at a time through WritePixel and supplies random numbers whose whole
 * state sits in the caller's Random, so the same seed and order of calls repeat the same values.
 */
#include "bench/drawing.h"

void Fill(ImageSurface& s, int x0, int y0, int x1, int y1, std::uint32_t colour) {
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) WritePixel(s, x, y, colour);
  }
}

void FillDisk(ImageSurface& s, int cx, int cy, int r, std::uint32_t colour) {
  for (int y = cy - r; y <= cy + r; ++y) {
    for (int x = cx - r; x <= cx + r; ++x) {
      // Comparing squares needs no root; a radius of 0 gives one pixel.
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) WritePixel(s, x, y, colour);
    }
  }
}

void DrawTerminalColumns(ImageSurface& s, int w, int h) {
  Fill(s, 0, 0, 0, h - 1, RED);
  Fill(s, w + 1, 0, w + 1, h - 1, BLUE);
}

std::uint64_t NextBits(Random& r) {
  std::uint64_t z = (r.state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Dropping 11 bits leaves 53, which a double holds exactly, so the largest result is 1 - 2^-53 and
// never rounds up to 1.
double Uniform(Random& r) { return static_cast<double>(NextBits(r) >> 11) * 0x1.0p-53; }

// Needs hi >= lo: for 3 .. 5 the remainder by 3 is 0, 1 or 2.
int Between(Random& r, int lo, int hi) {
  return lo + static_cast<int>(NextBits(r) % static_cast<std::uint64_t>(hi - lo + 1));
}
