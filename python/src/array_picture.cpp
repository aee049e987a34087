/*
 * Creates a surface of the array's size and fills it pixel by pixel, packing the three colour
 * bytes into one number.
 */
#include "python/src/array_picture.h"

bool SurfaceFromArray(const pybind11::array_t<std::uint8_t>& pixels, ImageSurface& surface) {
  const auto rgb = pixels.unchecked<3>();
  const auto height = static_cast<std::int32_t>(rgb.shape(0));
  const auto width = static_cast<std::int32_t>(rgb.shape(1));
  if (!CreateSurface(surface, width, height)) return false;
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      // Red goes lowest: (255, 128, 0) becomes 0x000080FF. A fourth channel is not read.
      const std::uint32_t colour = rgb(y, x, 0) | (std::uint32_t{rgb(y, x, 1)} << 8) | (std::uint32_t{rgb(y, x, 2)} << 16);
      WritePixel(surface, x, y, colour);
    }
  }
  return true;
}
