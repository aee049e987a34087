/*
 * Builds little-endian binary data in memory, byte by byte so that the host's byte order does not
 * matter, encodes a paletted BMP with it and writes finished bytes to disk.
 */
#include "tools/picture_bytes.h"

#include <cstdio>
#include <initializer_list>

// Keeps the low 16 bits only; higher ones are dropped.
void Put16Le(PictureBytes& out, std::uint32_t v) {
  out.push_back(static_cast<unsigned char>(v));
  out.push_back(static_cast<unsigned char>(v >> 8));
}

void Put32Le(PictureBytes& out, std::uint32_t v) {
  Put16Le(out, v & 0xFFFF);
  Put16Le(out, v >> 16);
}

PictureBytes PalettedBmp(const PalettedPicture& picture) {
  // Rounds the width up to a multiple of 4: 5 gives 8, 200 stays 200.
  const std::uint32_t stride = (static_cast<std::uint32_t>(picture.width) + 3) & ~3u;
  const std::uint32_t colours = static_cast<std::uint32_t>(picture.palette.size());
  // Pixels follow both headers and the palette: 1078 for 256 colours.
  const std::uint32_t offset = 14 + 40 + 4 * colours;
  const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(picture.height);
  PictureBytes out{'B', 'M'};
  Put32Le(out, offset + imageSize);
  Put32Le(out, 0);
  Put32Le(out, offset);
  Put32Le(out, 40);
  Put32Le(out, static_cast<std::uint32_t>(picture.width));
  Put32Le(out, static_cast<std::uint32_t>(picture.height));  // positive: bottom-up
  Put16Le(out, 1);
  Put16Le(out, 8);
  Put32Le(out, 0);  // BI_RGB
  Put32Le(out, imageSize);
  Put32Le(out, 2835);  // 72 dpi
  Put32Le(out, 2835);
  Put32Le(out, colours);
  Put32Le(out, 0);
  for (std::uint32_t c : picture.palette) {  // B, G, R, 0
    out.insert(out.end(), {static_cast<unsigned char>(c >> 16), static_cast<unsigned char>(c >> 8),
                           static_cast<unsigned char>(c), 0});
  }
  // Needs width * height indices, as nothing here checks their number.
  for (std::int32_t y = picture.height - 1; y >= 0; --y) {
    const auto row = picture.indices.begin() + static_cast<std::size_t>(y) * picture.width;
    out.insert(out.end(), row, row + picture.width);
    out.insert(out.end(), stride - picture.width, 0);
  }
  return out;
}

bool WritePictureFile(const std::string& path, const PictureBytes& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closing comes first so that it also happens after a short write; buffered bytes may fail to
  // reach the disk only here.
  return std::fclose(file) == 0 && written;
}
