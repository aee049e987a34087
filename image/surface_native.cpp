// Native surfaces: the pixel store on the heap, files decoded by stb_image.
#include <cstdlib>
#include <cstring>

#include "image/image_surface.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#include <stb_image.h>

bool CreateSurface(ImageSurface& surface, std::int32_t width, std::int32_t height) {
  if (surface.bits != nullptr || width <= 0 || height <= 0) return false;
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~static_cast<std::size_t>(3);
  // The same limit as a DIB section: the whole store within a signed 32-bit
  // byte count, so pixel counts and offsets fit the int32 the callers use.
  if (stride > 0x7FFFFFFF / static_cast<std::size_t>(height)) return false;
  void* bits = std::calloc(static_cast<std::size_t>(height), stride);
  if (bits == nullptr) return false;
  surface.width = width;
  surface.height = height;
  surface.stride = static_cast<std::int32_t>(stride);
  surface.bits = static_cast<unsigned char*>(bits);
  return true;
}

void DestroySurface(ImageSurface& surface) {
  std::free(surface.bits);
  surface = ImageSurface{};
}

void CopySurface(const ImageSurface& source, ImageSurface& target) {
  const std::int32_t w = source.width < target.width ? source.width : target.width;
  const std::int32_t h = source.height < target.height ? source.height : target.height;
  for (std::int32_t y = 0; y < h; ++y) {
    for (std::int32_t x = 0; x < w; ++x) WritePixel(target, x, y, ReadPixel(source, x, y));
  }
}

static bool FillFromRgb(ImageSurface& surface, const unsigned char* rgb, int width, int height) {
  if (!CreateSurface(surface, width, height)) return false;
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      const unsigned char* p = rgb + (static_cast<std::size_t>(y) * width + x) * 3;
      WritePixel(surface, x, y, p[0] | p[1] << 8 | static_cast<std::uint32_t>(p[2]) << 16);
    }
  }
  return true;
}

static bool FillFromDecoded(ImageSurface& surface, unsigned char* rgb, int width, int height,
                            const char** reason) {
  if (rgb == nullptr) {
    // stb_image's reason can be empty: it names an unknown chunk by its
    // type bytes, and those may be zeros.
    const char* why = stbi_failure_reason();
    if (reason) *reason = why != nullptr && *why != '\0' ? why : "not a picture the decoder reads";
    return false;
  }
  const bool loaded = FillFromRgb(surface, rgb, width, height);
  stbi_image_free(rgb);
  if (!loaded && reason) *reason = "out of memory";
  return loaded;
}

bool LoadSurfaceFromFile(ImageSurface& surface, const char* path, const char** reason) {
  int width = 0, height = 0, channels = 0;
  unsigned char* rgb = stbi_load(path, &width, &height, &channels, 3);
  return FillFromDecoded(surface, rgb, width, height, reason);
}

bool LoadSurfaceFromMemory(ImageSurface& surface, const unsigned char* bytes, std::size_t size,
                           const char** reason) {
  int width = 0, height = 0, channels = 0;
  if (size > 0x7FFFFFFF) size = 0x7FFFFFFF;
  unsigned char* rgb = stbi_load_from_memory(bytes, static_cast<int>(size), &width, &height, &channels, 3);
  return FillFromDecoded(surface, rgb, width, height, reason);
}
