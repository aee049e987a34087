#include "bench/layout_picture.h"

#include <algorithm>
#include <cstdlib>

#include "bench/drawing.h"

// Sizes are in pixels, as a board's design rules are: a larger picture is
// a larger board with more traces and vias, not a magnified one.

namespace {

const std::uint64_t SEED = 7041;
const int VIA_PITCH = 16;
const int VIA_ROW_PITCH = 32;
const int CLEARANCE = 4;  // radius of a clearance hole
const int VIA_PAD = 2;    // radius of the pad inside it

// Every via row's hole is empty, holds a floating pad or a pad spoked to
// the plane by a one-pixel cross, a third each. Holes keep clear of the
// traces' pads near the plane's left edge.
void DrawVias(ImageSurface& s, int x0, int x1, int h, Random& r) {
  for (int cy = VIA_ROW_PITCH / 2; cy + CLEARANCE < h; cy += VIA_ROW_PITCH) {
    for (int cx = x0 + 48; cx + CLEARANCE < x1; cx += VIA_PITCH) {
      const int kind = Between(r, 0, 2);
      FillDisk(s, cx, cy, CLEARANCE, BLACK);
      if (kind == 0) continue;
      FillDisk(s, cx, cy, VIA_PAD, WHITE);
      if (kind == 2) {
        Fill(s, cx, cy - CLEARANCE, cx, cy + CLEARANCE, WHITE);
        Fill(s, cx - CLEARANCE, cy, cx + CLEARANCE, cy, WHITE);
      }
    }
  }
}

// A two-pixel split down the plane from its top edge to three quarters of
// its height, bridged every 64 rows by a neck of 2 to 4 pixels.
void DrawSplit(ImageSurface& s, int x, int h, Random& r) {
  Fill(s, x, 0, x + 1, h * 3 / 4, BLACK);
  for (int y = 32; y < h * 3 / 4; y += 64) Fill(s, x, y, x + 1, y + Between(r, 2, 4) - 1, WHITE);
}

// A rectangle of width t from (x0, y) to (x1, y + t - 1).
void HorizontalRun(ImageSurface& s, int x0, int x1, int y, int t) { Fill(s, x0, y, x1, y + t - 1, WHITE); }

// One trace in the band of rows from `top`; returns the band's last row, or
// -1 when the band would not fit above row h.
int DrawTrace(ImageSurface& s, int planeX, int h, int top, int index, Random& r) {
  static const int WIDTHS[] = {1, 2, 3, 4, 6, 10};
  const int t = WIDTHS[Between(r, 0, 5)];
  const int jog = Between(r, -12, 12);
  const int margin = Between(r, 2, 4);
  const int padRadius = t / 2 + 2;
  const int ring = padRadius + 3;
  const int y0 = top + std::max(margin, ring - t / 2) + (jog < 0 ? -jog : 0);
  const int y1 = y0 + jog;
  const int bottom = std::max(y0, y1) + t - 1 + std::max(margin, ring - t / 2);
  if (bottom >= h) return -1;

  const int run = planeX - 1;  // columns 1 .. planeX - 1 lie left of the plane
  const int bendX = 1 + static_cast<int>((0.2 + 0.5 * Uniform(r)) * (run - std::abs(jog) - 24));
  const int afterBend = bendX + std::abs(jog);
  HorizontalRun(s, 1, bendX, y0, t);
  // The jog: a square of t + 1 columns per row, so that successive rows
  // overlap by a column and even a one-pixel trace stays 4-connected.
  const int step = jog < 0 ? -1 : 1;
  for (int i = 0; i <= std::abs(jog); ++i) Fill(s, bendX + i, y0 + step * i, bendX + i + t, y0 + step * i + t - 1, WHITE);

  // A pad on the run before the jog, as for a component's lead.
  if (bendX > 24) {
    const int px = 2 + static_cast<int>(Uniform(r) * (bendX - 20));
    Fill(s, px, y0 - margin + 1, px + Between(r, 4, 12), y0 + t + margin - 2, WHITE);
  }

  // The pad in the plane: a clearance ring crossed by three spokes, the
  // trace reaching it through a corridor cleared of the plane. Odd traces'
  // pads sit further in, so neighbouring rings leave the spokes standing.
  const int cx = planeX + ring + 2 + (index % 2) * 14;
  const int cy = y1 + t / 2;
  FillDisk(s, cx, cy, ring, BLACK);
  Fill(s, planeX, y1 - 2, cx, y1 + t + 1, BLACK);
  HorizontalRun(s, afterBend, cx, y1, t);
  FillDisk(s, cx, cy, padRadius, WHITE);
  Fill(s, cx, cy - ring - 1, cx + 1, cy, WHITE);
  Fill(s, cx, cy, cx + 1, cy + ring + 1, WHITE);
  Fill(s, cx, cy, cx + ring + 1, cy + 1, WHITE);

  // A neck on the run after the jog: one pixel wide for 2 to 6 columns.
  const int neckRoom = planeX - 4 - (afterBend + t + 2);
  if (t >= 2 && neckRoom > 8) {
    const int nx = afterBend + t + 2 + static_cast<int>(Uniform(r) * (neckRoom - 8));
    const int length = Between(r, 2, 6);
    Fill(s, nx, y1, nx + length - 1, y1 + t - 1, BLACK);
    Fill(s, nx, y1 + t / 2, nx + length - 1, y1 + t / 2, WHITE);
  }
  return bottom;
}

}  // namespace

void DrawLayout(ImageSurface& s, int w, int h) {
  Fill(s, 1, 0, w, h - 1, BLACK);
  const int planeX = 1 + w * 11 / 20;
  Fill(s, planeX, 0, w, h - 1, WHITE);
  Random r{SEED};
  DrawSplit(s, planeX + (w - planeX) / 2, h, r);
  DrawVias(s, planeX, w, h, r);
  int top = 1;
  for (int index = 0;; ++index) {
    const int bottom = DrawTrace(s, planeX, h, top, index, r);
    if (bottom < 0) break;
    top = bottom + 1;
  }
  DrawTerminalColumns(s, w, h);
}
