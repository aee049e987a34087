// Pixel access shared by every platform: the store has a DIB's layout.
#include "image/image_surface.h"
#include "image/surface_store.h"

ImageSurface g_leftImage;
ImageSurface g_rightImage;

bool HoldsBitmap(const ImageSurface& surface) { return surface.bits != nullptr; }

std::int32_t SurfaceStride(std::int32_t width, std::int32_t height) {
  // Rounds up to a multiple of 4 in 64 bits: width 5 needs 15 bytes and gets 16.
  const std::int64_t stride = (static_cast<std::int64_t>(width) * 3 + 3) & ~std::int64_t{3};
  // Dividing avoids overflowing the product: 30000 x 30000 has stride 90000, above 2147483647 /
  // 30000 = 71582, so it gives 0.
  return stride > 0x7FFFFFFF / height ? 0 : static_cast<std::int32_t>(stride);
}

// Overwrites `bits` without freeing it; a store still held there would leak.
void AdoptStore(ImageSurface& surface, std::int32_t width, std::int32_t height, std::int32_t stride,
                void* bits) {
  surface.width = width;
  surface.height = height;
  surface.stride = stride;
  surface.bits = static_cast<unsigned char*>(bits);
}

static unsigned char* PixelAddress(const ImageSurface& surface, std::int32_t x, std::int32_t y) {
  if (surface.bits == nullptr || x < 0 || y < 0 || x >= surface.width || y >= surface.height) {
    return nullptr;
  }
  // With height 3 and stride 16, pixel (1, 0) lies at 2 * 16 + 3 = 35.
  const std::int64_t row = surface.height - 1 - y;  // rows are stored bottom-up
  return surface.bits + row * surface.stride + static_cast<std::int64_t>(x) * 3;
}

std::uint32_t ReadPixel(const ImageSurface& surface, std::int32_t x, std::int32_t y) {
  const unsigned char* p = PixelAddress(surface, x, y);
  // No stored pixel can equal this value, since its top byte is always 0.
  if (p == nullptr) return 0xFFFFFFFFu;
  return static_cast<std::uint32_t>(p[2]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[0]) << 16;
}

// Row y + 1 lies one stride before row y in memory, so fetch each row separately.
const unsigned char* PixelRow(const ImageSurface& surface, std::int32_t y) { return PixelAddress(surface, 0, y); }

void WritePixel(ImageSurface& surface, std::int32_t x, std::int32_t y, std::uint32_t colour) {
  unsigned char* p = PixelAddress(surface, x, y);
  if (p == nullptr) return;
  // The casts keep the low byte, so the colour's top byte is ignored.
  p[0] = static_cast<unsigned char>(colour >> 16);
  p[1] = static_cast<unsigned char>(colour >> 8);
  p[2] = static_cast<unsigned char>(colour);
}
