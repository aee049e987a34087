// Byte writers and the 8-bit paletted BMP encoder, shared by the generators
// of the files in res/ and by the tests' picture files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

using PictureBytes = std::vector<unsigned char>;

struct PalettedPicture {
  std::int32_t width;
  std::int32_t height;
  std::vector<std::uint32_t> palette;  // 0x00BBGGRR, at most 256
  std::vector<std::uint8_t> indices;   // one per pixel, top row first
};

void Put16Le(PictureBytes& out, std::uint32_t v);
void Put32Le(PictureBytes& out, std::uint32_t v);

// 8-bit paletted BMP at 72 dpi, rows bottom-up and padded to 4 bytes, with
// exactly the picture's palette entries.
PictureBytes PalettedBmp(const PalettedPicture& picture);

bool WritePictureFile(const std::string& path, const PictureBytes& bytes);
