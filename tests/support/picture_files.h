// The bytes of small PNG, GIF and BMP pictures, for tests of every kind. The
// encoders are the plainest valid ones (stored deflate blocks, LZW without
// compression), so every byte follows from the picture. The BMP encoder and
// the file writer are the ones the generators of res/ use.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/picture_bytes.h"  // PalettedBmp, WritePictureFile

// 8-bit paletted PNG (colour type 3).
PictureBytes PalettedPng(const PalettedPicture& picture);
// 24-bit truecolour PNG (colour type 2); pixels 0x00BBGGRR, top row first.
PictureBytes TruecolourPng(std::int32_t width, std::int32_t height, const std::vector<std::uint32_t>& pixels);
// 8-bit grey PNG (colour type 0); one level per pixel, top row first.
PictureBytes GreyPng(std::int32_t width, std::int32_t height, const std::vector<std::uint8_t>& levels);
// GIF89a with a global palette; transparentIndex < 0 for none.
PictureBytes PalettedGif(const PalettedPicture& picture, int transparentIndex);

// Rewrite the size a header claims, leaving the pixel data as it is.
void ClaimPngSize(PictureBytes& png, std::uint32_t width, std::uint32_t height);
void ClaimBmpSize(PictureBytes& bmp, std::int32_t width, std::int32_t height);
