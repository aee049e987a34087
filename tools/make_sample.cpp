// Draws the built-in sample picture and writes it as an 8-bit paletted,
// bottom-up BMP: make_sample res/sample.bmp
//
// The picture is a conductor sheet with a vertical cut that parts its lower
// half, a slot entering from the right, a red terminal painted as a thick
// diagonal stroke in the lower left and a blue terminal over the lower right
// corner. The stroke's end points and width were chosen so that the sheet
// analyses to a conductance of 0.32012 (resistance 3.1239) with 28 squares
// touching the red terminal, 20 of them on two sides.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "tools/picture_bytes.h"

namespace {

constexpr int kSize = 200;

enum PaletteIndex : std::uint8_t { BLACK, WHITE, RED, BLUE };

// 0x00BBGGRR in PaletteIndex order; a full table of 256, the rest black.
std::vector<std::uint32_t> SamplePalette() {
  std::vector<std::uint32_t> palette(256, 0x000000);
  palette[WHITE] = 0xFFFFFF;
  palette[RED] = 0x0004FF;
  palette[BLUE] = 0xFF1900;
  return palette;
}

using Canvas = std::vector<std::uint8_t>;  // kSize * kSize palette indices, row 0 on top

// Columns x0..x1 and rows y0..y1, both inclusive.
void FillRect(Canvas& canvas, int x0, int y0, int x1, int y1, PaletteIndex colour) {
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) canvas[y * kSize + x] = colour;
  }
}

// A straight brush stroke with square ends: every pixel whose centre lies
// within halfWidth of the segment (x0, y0)-(x1, y1), measured across it, and
// between its two ends, measured along it. Coordinates are in pixel edges,
// so the centre of pixel (x, y) is (x + 0.5, y + 0.5).
void FillStroke(Canvas& canvas, double x0, double y0, double x1, double y1, double halfWidth,
                PaletteIndex colour) {
  const double dx = x1 - x0, dy = y1 - y0;
  const double length = std::sqrt(dx * dx + dy * dy);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const double cx = x + 0.5 - x0, cy = y + 0.5 - y0;
      const double along = (cx * dx + cy * dy) / length;
      const double across = (cx * dy - cy * dx) / length;
      if (along >= 0.0 && along <= length && std::fabs(across) <= halfWidth) {
        canvas[y * kSize + x] = colour;
      }
    }
  }
}

Canvas DrawSample() {
  Canvas canvas(kSize * kSize, BLACK);
  // The sheet: a narrower upper part on a wider lower part.
  FillRect(canvas, 56, 64, 113, 82, WHITE);
  FillRect(canvas, 56, 83, 139, 126, WHITE);
  // The cut from the bottom edge, widening lower down; current from the
  // lower left must go round its top.
  FillRect(canvas, 96, 99, 97, 126, BLACK);
  FillRect(canvas, 96, 115, 99, 126, BLACK);
  // The slot from the right edge with its wider end.
  FillRect(canvas, 127, 101, 139, 102, BLACK);
  FillRect(canvas, 127, 100, 129, 103, BLACK);
  // The terminals; the blue one reaches past the sheet's corner.
  FillStroke(canvas, 69.25, 113.5, 76.75, 122.5, 3.05, RED);
  FillRect(canvas, 131, 123, 143, 127, BLUE);
  return canvas;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample OUTPUT.bmp\n");
    return 2;
  }
  if (!WritePictureFile(argv[1], PalettedBmp({kSize, kSize, SamplePalette(), DrawSample()}))) {
    std::fprintf(stderr, "make_sample: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
