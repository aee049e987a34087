// Writes the pictures the CLI tests read into the directory given:
// conductors drawn as ASCII art ('.' black, '#' white, 'R' red terminal,
// 'B' blue terminal, 'T' light grey) in PNG, BMP and GIF, plus files that
// are no pictures or claim sizes they do not hold.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/picture_files.h"

namespace {

using Art = std::vector<std::string>;

std::uint8_t PaletteIndex(char art) {
  switch (art) {
    case '#': return 1;
    case 'R': return 2;
    case 'B': return 3;
    case 'T': return 4;
    default: return 0;
  }
}

PalettedPicture FromArt(const Art& art) {
  PalettedPicture picture{static_cast<std::int32_t>(art[0].size()), static_cast<std::int32_t>(art.size()),
                          {0x000000, 0xFFFFFF, 0x0000FF, 0xFF0000, 0xC8C8C8}, {}};
  for (const std::string& row : art) {
    for (const char c : row) picture.indices.push_back(PaletteIndex(c));
  }
  return picture;
}

// Every row `width` long: a red column, conductor, a blue column.
Art Strip(int width, int height) { return Art(height, "R" + std::string(width - 2, '#') + "B"); }

bool WritePng(const std::string& path, const Art& art) {
  return WritePictureFile(path, PalettedPng(FromArt(art)));
}

// Only a small picture's bytes behind a header that claims this size:
// enough for a reader to learn the size, far too little to decode.
bool WriteHugeBmp(const std::string& path, std::int32_t width, std::int32_t height) {
  PictureBytes bmp = PalettedBmp(FromArt(Strip(4, 1)));
  ClaimBmpSize(bmp, width, height);
  return WritePictureFile(path, bmp);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_test_pictures DIRECTORY\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  // 11 unit resistances in series in each of 5 rows: resistance 11 / 5.
  const Art strip = Strip(12, 5);
  Art separate = strip;  // the strip and, apart from it, 6 squares of their own
  separate.insert(separate.end(), {"............", "...###......", "...###......"});
  const Art dark = {"R..B", "...."};
  const std::string text = "this is not a picture\n";
  // A grey column across the strip, marked transparent in the GIF: it
  // conducts only if a transparent pixel counts with its stored colour.
  Art transparent = strip;
  for (std::string& row : transparent) row[6] = 'T';
  const PictureBytes stripPng = PalettedPng(FromArt(strip));
  PictureBytes hugePng = PalettedPng(FromArt(dark));
  ClaimPngSize(hugePng, 46341, 46341);
  const bool ok = WritePng(dir + "strip.png", strip) &&
                  WritePictureFile(dir + "strip.bmp", PalettedBmp(FromArt(strip))) &&
                  WritePictureFile(dir + "strip.gif", PalettedGif(FromArt(strip), -1)) &&
                  WritePng(dir + "separate.png", separate) && WritePng(dir + "dark.png", dark) &&
                  WritePng(dir + "rows_1500mb.png", Strip(400, 400)) &&
                  WritePng(dir + "r3b.png", Strip(5, 1)) &&
                  WritePng(dir + "slow.png", Strip(500, 120)) &&
                  WritePng(dir + "squares_10000.png", Strip(102, 100)) &&
                  WritePng(dir + "squares_10001.png", Strip(75, 137)) &&
                  WritePng(dir + "large.png", Strip(2000, 1500)) &&
                  // Analysed in about two seconds: a signal a second in finds it running.
                  WritePng(dir + "longer.png", Strip(2900, 2100)) &&
                  WriteHugeBmp(dir + "huge.bmp", 50000, 50000) &&
                  WritePictureFile(dir + "text.png", {text.begin(), text.end()}) &&
                  WritePictureFile(dir + "empty.png", {}) &&
                  WritePictureFile(dir + "truncated.png", PictureBytes(stripPng.begin(), stripPng.begin() + 60)) &&
                  WritePictureFile(dir + "transparent.gif", PalettedGif(FromArt(transparent), 4)) &&
                  WritePictureFile(dir + "grey.png", GreyPng(3, 2, {200, 200, 200, 90, 90, 90})) &&
                  WritePng(dir + "one.png", {"#"}) && WritePictureFile(dir + "huge.png", hugePng);
  if (!ok) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
