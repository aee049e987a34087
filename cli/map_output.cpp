#include "cli/map_output.h"

#include <cstdint>
#include <cstdlib>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

bool WritePng(const ImageSurface& surface, const char* path) {
  if (!HoldsBitmap(surface)) return false;
  const std::size_t rowBytes = static_cast<std::size_t>(surface.width) * 3;
  // The encoder wants top-down RGB rows; the surface keeps a DIB's layout.
  auto* rgb = static_cast<unsigned char*>(std::malloc(rowBytes * static_cast<std::size_t>(surface.height)));
  if (rgb == nullptr) return false;
  unsigned char* p = rgb;
  for (std::int32_t y = 0; y < surface.height; ++y) {
    for (std::int32_t x = 0; x < surface.width; ++x) {
      const std::uint32_t colour = ReadPixel(surface, x, y);  // 0x00BBGGRR
      *p++ = static_cast<unsigned char>(colour);
      *p++ = static_cast<unsigned char>(colour >> 8);
      *p++ = static_cast<unsigned char>(colour >> 16);
    }
  }
  const bool written =
      stbi_write_png(path, surface.width, surface.height, 3, rgb, static_cast<int>(rowBytes)) != 0;
  std::free(rgb);
  return written;
}

std::string MapFileName(const char* pattern, const char* picture) {
  std::string base = picture != nullptr ? picture : "sample";
  const std::size_t folder = base.find_last_of("/\\");
  if (folder != std::string::npos) base.erase(0, folder + 1);
  const std::size_t dot = base.rfind('.');
  if (dot != std::string::npos && dot > 0) base.erase(dot);
  std::string name = pattern;
  for (std::size_t at = name.find("{}"); at != std::string::npos; at = name.find("{}", at + base.size())) {
    name.replace(at, 2, base);
  }
  return name;
}
