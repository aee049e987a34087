// A picture held by the driver: pixels as Windows colour values 0x00BBGGRR,
// row-major, row 0 on top.
#pragma once
#include <cstdint>
#include <vector>

struct Raster {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

Raster MakeRaster(int width, int height, std::uint32_t colour);
void FillRect(Raster& raster, int left, int top, int right, int bottom, std::uint32_t colour);
inline std::uint32_t PixelAt(const Raster& raster, int x, int y) {
  return raster.pixels[static_cast<std::size_t>(y) * raster.width + x];
}
inline std::uint32_t Rgb(int r, int g, int b) {
  return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 |
         static_cast<std::uint32_t>(b) << 16;
}
// Every pixel repeated as a zoom x zoom square.
Raster EnlargeRaster(const Raster& raster, int zoom);
// The part [left, left + width) x [top, top + height) that lies inside.
Raster CropRaster(const Raster& raster, int left, int top, int width, int height);
