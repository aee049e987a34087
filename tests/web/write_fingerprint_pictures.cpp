// Writes the pictures whose sparse-engine fingerprints the unit tests
// commit, as PNG files, so the page can be given the same pixels:
//   write_fingerprint_pictures DIR   ->  DIR/large-holes.png, meander.png, wide-block.png
#include <cstdio>
#include <string>
#include <vector>

#include "image/image_surface.h"
#include "image/png_encoding.h"
#include "tests/support/generated_pictures.h"

static bool Write(const std::string& path) {
  const std::vector<unsigned char> png = EncodePng(g_leftImage);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr || png.empty()) return false;
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  return std::fclose(file) == 0 && written;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_fingerprint_pictures DIR\n");
    return 64;
  }
  const std::string dir = std::string(argv[1]) + "/";
  LargeHoles();
  bool ok = Write(dir + "large-holes.png");
  Rng meander(3);
  for (int i = 0; i < 5; ++i) Meander(meander);
  ok = ok && Write(dir + "meander.png");
  Rng block(8);
  WideBlock(block);
  ok = ok && Write(dir + "wide-block.png");
  if (!ok) std::fprintf(stderr, "write_fingerprint_pictures: a picture was not written\n");
  return ok ? 0 : 1;
}
