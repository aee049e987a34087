// The driver's rasters written through the shared test encoders.
#include "tests/e2e/picture_files.h"

#include <map>

#include "tests/support/picture_files.h"

namespace {

// Palette in order of first appearance; false above 256 colours.
bool ToPaletted(const Raster& raster, PalettedPicture* picture, std::map<std::uint32_t, int>* index) {
  *picture = {raster.width, raster.height, {}, {}};
  for (std::uint32_t c : raster.pixels) {
    // emplace adds nothing for a known colour and returns its old entry, so the palette size
    // becomes an index only for a new colour. Black, red, black gives the palette black, red and
    // the indices 0, 1, 0.
    const auto entry = index->emplace(c, static_cast<int>(picture->palette.size()));
    if (entry.second) picture->palette.push_back(c);
    picture->indices.push_back(static_cast<std::uint8_t>(entry.first->second));
  }
  // Above 256 colours the 8-bit indices have wrapped round, so callers must drop the picture on
  // false.
  return picture->palette.size() <= 256;
}

// A 1 x 1 picture's file whose header claims another size: the header alone
// is what the tests need, the pixel data cannot match it.
const PalettedPicture kDot = {1, 1, {0xFFFFFF}, {0}};

}  // namespace

bool WritePng(const Raster& raster, const std::string& path) {
  return WritePictureFile(path, TruecolourPng(raster.width, raster.height, raster.pixels));
}

bool WriteGreyPng(const Raster& raster, const std::string& path) {
  std::vector<std::uint8_t> levels;
  // The shift moves green into the low byte and the cast drops the rest: 0x070707 becomes 0x07.
  for (std::uint32_t c : raster.pixels) levels.push_back(static_cast<std::uint8_t>(c >> 8));
  return WritePictureFile(path, GreyPng(raster.width, raster.height, levels));
}

bool WritePngPrefix(const Raster& raster, const std::string& path, std::size_t bytes) {
  PictureBytes file = TruecolourPng(raster.width, raster.height, raster.pixels);
  // Without the test, resize would lengthen a shorter file with zero bytes; a count beyond the end
  // writes the whole file.
  if (bytes < file.size()) file.resize(bytes);
  return WritePictureFile(path, file);
}

bool WritePngHeaderOnly(std::uint32_t width, std::uint32_t height, const std::string& path) {
  // A complete file is encoded first and only then given the claimed size, so no memory for width
  // x height pixels is needed.
  PictureBytes png = PalettedPng(kDot);
  ClaimPngSize(png, width, height);
  return WritePictureFile(path, png);
}

bool WriteGif(const Raster& raster, const std::string& path, std::optional<std::uint32_t> transparent) {
  PalettedPicture picture;
  std::map<std::uint32_t, int> index;
  if (!ToPaletted(raster, &picture, &index)) return false;
  // Stays -1, which no palette entry has as its index, when no transparent colour is asked for.
  int transparentIndex = -1;
  if (transparent) {
    const auto found = index.find(*transparent);
    // Fails rather than write a GIF without the transparency that was asked for.
    if (found == index.end()) return false;
    transparentIndex = found->second;
  }
  return WritePictureFile(path, PalettedGif(picture, transparentIndex));
}

bool WritePalettedBmp(const Raster& raster, const std::string& path) {
  PalettedPicture picture;
  std::map<std::uint32_t, int> index;
  // && keeps a picture with too many colours from being written.
  return ToPaletted(raster, &picture, &index) && WritePictureFile(path, PalettedBmp(picture));
}

bool WriteBmpHeaderOnly(std::uint32_t width, std::uint32_t height, const std::string& path) {
  PictureBytes bmp = PalettedBmp(kDot);
  // BMP stores its dimensions as signed 32-bit numbers, hence the casts; 60000 fits.
  ClaimBmpSize(bmp, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
  return WritePictureFile(path, bmp);
}
