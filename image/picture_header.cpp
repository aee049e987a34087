#include "image/picture_header.h"

// A private copy of the decoder for its header reader alone: on Windows the
// pictures themselves are decoded by GDI+, natively by the image library's
// own copy, which this one must not clash with.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <stb_image.h>
#pragma GCC diagnostic pop

bool ReadPictureSize(const char* path, long long* width, long long* height) {
  int w = 0, h = 0, channels = 0;
  if (stbi_info(path, &w, &h, &channels) == 0) return false;
  *width = w;
  *height = h;
  return true;
}
