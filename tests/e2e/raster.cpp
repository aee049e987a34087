#include "tests/e2e/raster.h"

#include <algorithm>

Raster MakeRaster(int width, int height, std::uint32_t colour) {
  Raster raster;
  raster.width = width;
  raster.height = height;
  raster.pixels.assign(static_cast<std::size_t>(width) * height, colour);
  return raster;
}

// Fills left <= x < right, top <= y < bottom.
void FillRect(Raster& raster, int left, int top, int right, int bottom, std::uint32_t colour) {
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      raster.pixels[static_cast<std::size_t>(y) * raster.width + x] = colour;
    }
  }
}

Raster EnlargeRaster(const Raster& raster, int zoom) {
  Raster large = MakeRaster(raster.width * zoom, raster.height * zoom, 0);
  for (int y = 0; y < large.height; ++y) {
    for (int x = 0; x < large.width; ++x) {
      large.pixels[static_cast<std::size_t>(y) * large.width + x] = PixelAt(raster, x / zoom, y / zoom);
    }
  }
  return large;
}

Raster CropRaster(const Raster& raster, int left, int top, int width, int height) {
  // Clipped to the raster: a window smaller than expected shows as a size
  // mismatch, not as a read outside the pixels.
  width = std::max(0, std::min(width, raster.width - left));
  height = std::max(0, std::min(height, raster.height - top));
  Raster part = MakeRaster(width, height, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      part.pixels[static_cast<std::size_t>(y) * width + x] = PixelAt(raster, left + x, top + y);
    }
  }
  return part;
}
