/*
 * Unpacks the surface into a tightly packed RGB buffer, which stb_image_write compresses and hands
 * to Append to collect in the returned vector.
 */
#include "image/png_encoding.h"

#include <cstdint>
#include <cstdlib>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

static void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<unsigned char>*>(context);
  const auto* bytes = static_cast<const unsigned char*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

std::vector<unsigned char> EncodePng(const ImageSurface& surface) {
  std::vector<unsigned char> png;
  // A surface without a store ends here, before its size is used.
  if (!HoldsBitmap(surface)) return png;
  const std::size_t rowBytes = static_cast<std::size_t>(surface.width) * 3;
  // The encoder wants top-down RGB rows; the surface keeps a DIB's layout.
  auto* rgb = static_cast<unsigned char*>(std::malloc(rowBytes * static_cast<std::size_t>(surface.height)));
  if (rgb == nullptr) return png;
  unsigned char* p = rgb;
  for (std::int32_t y = 0; y < surface.height; ++y) {
    for (std::int32_t x = 0; x < surface.width; ++x) {
      // Red is the low byte, so shifting upwards gives R, G, B: 0x00302010 is written as 0x10,
      // 0x20, 0x30.
      const std::uint32_t colour = ReadPixel(surface, x, y);  // 0x00BBGGRR
      *p++ = static_cast<unsigned char>(colour);
      *p++ = static_cast<unsigned char>(colour >> 8);
      *p++ = static_cast<unsigned char>(colour >> 16);
    }
  }
  // The row step is exactly width * 3, without the surface's 4-byte padding. On failure the vector
  // is emptied, so callers can take any content as a whole PNG.
  if (stbi_write_png_to_func(Append, &png, surface.width, surface.height, 3, rgb, static_cast<int>(rowBytes)) == 0) {
    png.clear();
  }
  std::free(rgb);
  return png;
}
