// Writes the pictures the CLI tests read into the directory given:
// conductors drawn as ASCII art ('.' black, '#' white, 'R' red terminal,
// 'B' blue terminal) in PNG, BMP and GIF, plus files that are no pictures.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

using Art = std::vector<std::string>;

struct Rgb {
  std::uint8_t r, g, b;
};
constexpr Rgb kPalette[] = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 0, 255}};

int PaletteIndex(char art) {
  switch (art) {
    case '#': return 1;
    case 'R': return 2;
    case 'B': return 3;
    default: return 0;
  }
}

// Every row `width` long: a red column, conductor, a blue column.
Art Strip(int width, int height) {
  return Art(height, "R" + std::string(width - 2, '#') + "B");
}

std::vector<std::uint8_t> ToRgb(const Art& art) {
  std::vector<std::uint8_t> rgb;
  for (const std::string& row : art) {
    for (const char c : row) {
      const Rgb colour = kPalette[PaletteIndex(c)];
      rgb.insert(rgb.end(), {colour.r, colour.g, colour.b});
    }
  }
  return rgb;
}

bool WritePng(const std::string& path, const Art& art) {
  const int width = static_cast<int>(art[0].size());
  return stbi_write_png(path.c_str(), width, static_cast<int>(art.size()), 3, ToRgb(art).data(),
                        width * 3) != 0;
}

bool WriteBmp(const std::string& path, const Art& art) {
  return stbi_write_bmp(path.c_str(), static_cast<int>(art[0].size()), static_cast<int>(art.size()),
                        3, ToRgb(art).data()) != 0;
}

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written =
      bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

void PutU16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// A GIF whose LZW stream never lets the code table grow past 3-bit codes:
// a clear code before every second pixel keeps it at two entries.
bool WriteGif(const std::string& path, const Art& art) {
  const unsigned width = static_cast<unsigned>(art[0].size());
  const unsigned height = static_cast<unsigned>(art.size());
  std::vector<std::uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
  PutU16(out, width);
  PutU16(out, height);
  out.insert(out.end(), {0x81, 0, 0});  // global table of 4 colours
  for (const Rgb& c : kPalette) out.insert(out.end(), {c.r, c.g, c.b});
  out.push_back(0x2C);
  PutU16(out, 0);
  PutU16(out, 0);
  PutU16(out, width);
  PutU16(out, height);
  out.push_back(0);
  out.push_back(2);  // minimum code size: clear = 4, end = 5

  std::vector<std::uint8_t> codes;
  std::uint32_t bits = 0;
  int bitCount = 0;
  auto emit = [&](unsigned code) {
    bits |= code << bitCount;
    bitCount += 3;
    while (bitCount >= 8) {
      codes.push_back(static_cast<std::uint8_t>(bits));
      bits >>= 8;
      bitCount -= 8;
    }
  };
  unsigned since = 2;
  for (const std::string& row : art) {
    for (const char c : row) {
      if (since == 2) {
        emit(4);
        since = 0;
      }
      emit(static_cast<unsigned>(PaletteIndex(c)));
      ++since;
    }
  }
  emit(5);
  if (bitCount > 0) codes.push_back(static_cast<std::uint8_t>(bits));
  for (std::size_t at = 0; at < codes.size(); at += 255) {
    const std::size_t n = codes.size() - at < 255 ? codes.size() - at : 255;
    out.push_back(static_cast<std::uint8_t>(n));
    out.insert(out.end(), codes.begin() + at, codes.begin() + at + n);
  }
  out.insert(out.end(), {0, 0x3B});
  return WriteBytes(path, out);
}

// Only the headers of a 24-bit BMP of this size: enough for a reader to
// learn the size, far too little to decode.
bool WriteBmpHeader(const std::string& path, std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> out = {'B', 'M'};
  auto put32 = [&out](std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
  };
  put32(54);
  put32(0);
  put32(54);
  put32(40);
  put32(width);
  put32(height);
  PutU16(out, 1);
  PutU16(out, 24);
  for (int i = 0; i < 6; ++i) put32(0);
  return WriteBytes(path, out);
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
  const bool ok = WritePng(dir + "strip.png", strip) && WriteBmp(dir + "strip.bmp", strip) &&
                  WriteGif(dir + "strip.gif", strip) &&
                  WritePng(dir + "separate.png", separate) && WritePng(dir + "dark.png", dark) &&
                  WritePng(dir + "matrix_3gb.png", Strip(200, 100)) &&
                  WritePng(dir + "slow.png", Strip(450, 40)) &&
                  WriteBmpHeader(dir + "huge.bmp", 50000, 50000) &&
                  WriteBytes(dir + "text.png", {text.begin(), text.end()}) &&
                  WriteBytes(dir + "empty.png", {});
  if (!ok) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
