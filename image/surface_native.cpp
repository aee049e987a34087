// Native surfaces: the pixel store on the heap, files decoded by stb_image.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "image/image_surface.h"
#include "image/surface_store.h"

#include <stb_image.h>

bool CreateSurface(ImageSurface& surface, std::int32_t width, std::int32_t height) {
  if (surface.bits != nullptr || width <= 0 || height <= 0) return false;
  const std::int32_t stride = SurfaceStride(width, height);
  if (stride == 0) return false;
  void* bits = std::calloc(static_cast<std::size_t>(height), static_cast<std::size_t>(stride));
  if (bits == nullptr) return false;
  AdoptStore(surface, width, height, stride, bits);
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

// A transparent pixel counts with its stored colour, but the decoder leaves
// transparent GIF pixels at its black background. Clearing the transparency
// flag of every graphic control extension makes it draw their palette
// colour. Returns false where the block structure ends early; the decoder
// then judges the file itself.
static bool ClearGifTransparency(std::vector<unsigned char>& gif) {
  const std::size_t size = gif.size();
  auto skipSubBlocks = [&](std::size_t at) -> std::size_t {
    while (at < size && gif[at] != 0) at += 1 + static_cast<std::size_t>(gif[at]);
    return at + 1;
  };
  if (size < 13 || std::memcmp(gif.data(), "GIF", 3) != 0) return false;
  std::size_t at = 13;
  if (gif[10] & 0x80) at += 3u << ((gif[10] & 7) + 1);  // global colour table
  while (at < size) {
    if (gif[at] == 0x3B) return true;  // trailer
    if (gif[at] == 0x21 && at + 1 < size) {
      if (gif[at + 1] == 0xF9 && at + 3 < size && gif[at + 2] >= 1) gif[at + 3] &= 0xFE;
      at = skipSubBlocks(at + 2);
    } else if (gif[at] == 0x2C && at + 9 < size) {
      const unsigned char packed = gif[at + 9];
      at += 10;
      if (packed & 0x80) at += 3u << ((packed & 7) + 1);  // local colour table
      at = skipSubBlocks(at + 1);                         // after the LZW code size
    } else {
      return false;
    }
  }
  return false;
}

bool LoadSurfaceFromMemory(ImageSurface& surface, const unsigned char* bytes, std::size_t size,
                           const char** reason) {
  int width = 0, height = 0, channels = 0;
  if (size > 0x7FFFFFFF) size = 0x7FFFFFFF;
  std::vector<unsigned char> gif;
  if (size >= 3 && std::memcmp(bytes, "GIF", 3) == 0) {
    gif.assign(bytes, bytes + size);
    ClearGifTransparency(gif);
    bytes = gif.data();
  }
  unsigned char* rgb = stbi_load_from_memory(bytes, static_cast<int>(size), &width, &height, &channels, 3);
  return FillFromDecoded(surface, rgb, width, height, reason);
}

bool LoadSurfaceFromFile(ImageSurface& surface, const char* path, const char** reason) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    if (reason) *reason = "can't fopen";
    return false;
  }
  std::vector<unsigned char> bytes;
  unsigned char chunk[65536];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0 && bytes.size() <= 0x7FFFFFFF) {
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  std::fclose(file);
  return LoadSurfaceFromMemory(surface, bytes.data(), bytes.size(), reason);
}
