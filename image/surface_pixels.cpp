// Pixel access shared by every platform: the store has a DIB's layout.
#include "image/image_surface.h"

ImageSurface g_leftImage;
ImageSurface g_rightImage;

bool HoldsBitmap(const ImageSurface& surface) { return surface.bits != nullptr; }

static unsigned char* PixelAddress(const ImageSurface& surface, std::int32_t x, std::int32_t y) {
  if (surface.bits == nullptr || x < 0 || y < 0 || x >= surface.width || y >= surface.height) {
    return nullptr;
  }
  const std::int64_t row = surface.height - 1 - y;  // rows are stored bottom-up
  return surface.bits + row * surface.stride + static_cast<std::int64_t>(x) * 3;
}

std::uint32_t ReadPixel(const ImageSurface& surface, std::int32_t x, std::int32_t y) {
  const unsigned char* p = PixelAddress(surface, x, y);
  if (p == nullptr) return 0xFFFFFFFFu;
  return static_cast<std::uint32_t>(p[2]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[0]) << 16;
}

void WritePixel(ImageSurface& surface, std::int32_t x, std::int32_t y, std::uint32_t colour) {
  unsigned char* p = PixelAddress(surface, x, y);
  if (p == nullptr) return;
  p[0] = static_cast<unsigned char>(colour >> 16);
  p[1] = static_cast<unsigned char>(colour >> 8);
  p[2] = static_cast<unsigned char>(colour);
}
