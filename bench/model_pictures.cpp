/*
 * Draws conductors sized from the strip width w, with half-open rectangles that abut without
 * overlapping. The bend and the step also return their straight parts in squares, from the same
 * pixel counts.
 */
#include "bench/model_pictures.h"

namespace {

const std::uint32_t WHITE = 0xFFFFFF;
const std::uint32_t RED = 0x0000FF;
const std::uint32_t BLUE = 0xFF0000;

// Pixels x0 <= x < x1, y0 <= y < y1.
void Fill(ImageSurface& s, int x0, int y0, int x1, int y1, std::uint32_t colour) {
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) WritePixel(s, x, y, colour);
  }
}

}  // namespace

// For w = 2 the arm is 8 pixels, the surface 11 x 11 and the result 2 * 8.5 / 2 = 8.5.
double DrawBend(ImageSurface& s, int w) {
  const int arm = MODEL_ARM_WIDTHS * w;
  if (!CreateSurface(s, 1 + arm + w, 1 + arm + w)) return 0.0;
  const int corner = 1 + arm;  // left and top edge of the corner square
  Fill(s, 0, corner, 1, corner + w, RED);
  Fill(s, 1, corner, corner, corner + w, WHITE);
  Fill(s, corner, 1, corner + w, corner + w, WHITE);
  Fill(s, corner, 0, corner + w, 1, BLUE);
  return 2.0 * (arm + 0.5) / w;
}

double DrawStep(ImageSurface& s, int w) {
  const int narrow = MODEL_ARM_WIDTHS * w;
  const int wide = MODEL_ARM_WIDTHS * 2 * w;
  if (!CreateSurface(s, narrow + wide + 2, 2 * w)) return 0.0;
  Fill(s, 0, 0, 1, w, RED);
  Fill(s, 1, 0, 1 + narrow, w, WHITE);
  Fill(s, 1 + narrow, 0, 1 + narrow + wide, 2 * w, WHITE);
  Fill(s, 1 + narrow + wide, 0, 2 + narrow + wide, 2 * w, BLUE);
  // Each part is divided by its own width: for w = 2, 8.5 / 2 + 16.5 / 4 = 8.375.
  return (narrow + 0.5) / w + (wide + 0.5) / (2.0 * w);
}

bool DrawCornerContacts(ImageSurface& s, int w) {
  if (!CreateSurface(s, w, w)) return false;
  Fill(s, 0, 0, w, w, WHITE);
  // The contacts must follow the white fill, which would cover them.
  WritePixel(s, 0, 0, RED);
  WritePixel(s, w - 1, 0, BLUE);
  return true;
}
