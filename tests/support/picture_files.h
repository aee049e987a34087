// The bytes of small PNG, GIF and BMP pictures, for tests of every kind. The
// encoders are the plainest valid ones (stored deflate blocks, LZW without
// compression), so every byte follows from the picture.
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

// 8-bit paletted PNG (colour type 3).
PictureBytes PalettedPng(const PalettedPicture& picture);
// 24-bit truecolour PNG (colour type 2); pixels 0x00BBGGRR, top row first.
PictureBytes TruecolourPng(std::int32_t width, std::int32_t height, const std::vector<std::uint32_t>& pixels);
// 8-bit grey PNG (colour type 0); one level per pixel, top row first.
PictureBytes GreyPng(std::int32_t width, std::int32_t height, const std::vector<std::uint8_t>& levels);
// 8-bit paletted BMP, rows bottom-up and padded to 4 bytes.
PictureBytes PalettedBmp(const PalettedPicture& picture);
// GIF89a with a global palette; transparentIndex < 0 for none.
PictureBytes PalettedGif(const PalettedPicture& picture, int transparentIndex);

// Rewrite the size a header claims, leaving the pixel data as it is.
void ClaimPngSize(PictureBytes& png, std::uint32_t width, std::uint32_t height);
void ClaimBmpSize(PictureBytes& bmp, std::int32_t width, std::int32_t height);

bool WritePictureFile(const std::string& path, const PictureBytes& bytes);
