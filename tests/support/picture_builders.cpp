/*
 * Draws test pictures into the one global g_leftImage. DrawPicture builds on ResetPicture, which
 * releases the old surface before it creates the next, and on PaintPixel, which needs a picture to
 * be there already.
 */
#include "tests/support/picture_builders.h"

#include "image/image_surface.h"

static std::uint32_t ArtColour(char art) {
  switch (art) {
    case '#': return PICTURE_CONDUCTOR;
    case 'R': return PICTURE_RED;
    case 'B': return PICTURE_BLUE;
    default: return PICTURE_INSULATOR;
  }
}

void ClearPicture() {
  if (HoldsBitmap(g_leftImage)) DestroySurface(g_leftImage);
}

void ResetPicture(std::int32_t width, std::int32_t height) {
  ClearPicture();
  // The old picture is gone by now, so an empty size leaves none.
  if (width <= 0 || height <= 0) return;
  CreateSurface(g_leftImage, width, height);
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) WritePixel(g_leftImage, x, y, PICTURE_INSULATOR);
  }
}

void PaintPixel(std::int32_t x, std::int32_t y, char art) { WritePixel(g_leftImage, x, y, ArtColour(art)); }

void DrawPicture(const std::vector<std::string>& rows) {
  const auto height = static_cast<std::int32_t>(rows.size());
  // Without rows there is no rows[0] to measure. The first row sets the width for all.
  const auto width = height > 0 ? static_cast<std::int32_t>(rows[0].size()) : 0;
  ResetPicture(width, height);
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) PaintPixel(x, y, rows[y][x]);
  }
}
