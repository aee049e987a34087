// Prints the size of a picture file and the colours of the pixels asked
// for, as "WIDTHxHEIGHT RRGGBB ...", for the CLI tests to compare.
#include <cstdio>
#include <cstdlib>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

int main(int argc, char** argv) {
  if (argc < 2 || argc % 2 != 0) {
    std::fprintf(stderr, "usage: png_pixels FILE.png [X Y]...\n");
    return 2;
  }
  int width = 0, height = 0, channels = 0;
  unsigned char* rgb = stbi_load(argv[1], &width, &height, &channels, 3);
  if (rgb == nullptr) {
    std::fprintf(stderr, "%s: %s\n", argv[1], stbi_failure_reason());
    return 1;
  }
  std::printf("%dx%d", width, height);
  for (int i = 2; i + 1 < argc; i += 2) {
    const int x = std::atoi(argv[i]), y = std::atoi(argv[i + 1]);
    if (x < 0 || y < 0 || x >= width || y >= height) {
      std::printf(" outside");
      continue;
    }
    const unsigned char* p = rgb + (static_cast<long>(y) * width + x) * 3;
    std::printf(" %02X%02X%02X", p[0], p[1], p[2]);
  }
  std::printf("\n");
  stbi_image_free(rgb);
  return 0;
}
