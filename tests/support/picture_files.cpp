/*
 * Builds PNG and GIF files in memory byte by byte and rewrites the size fields of finished PNG and
 * BMP files. The PNG variants share one encoder, which puts a filter byte before each row, stores
 * the rows uncompressed and adds the checksums. The GIF path writes its own colour table and packs
 * the indices as plain LZW literals. Neither checks its input, so the samples must fill width x
 * height pixels.
 */
#include "tests/support/picture_files.h"

namespace {

// Red is the lowest byte of a colour, so 0x0000FF is pure red; the casts cut off the higher bytes.
unsigned char Red(std::uint32_t c) { return static_cast<unsigned char>(c); }
unsigned char Green(std::uint32_t c) { return static_cast<unsigned char>(c >> 8); }
unsigned char Blue(std::uint32_t c) { return static_cast<unsigned char>(c >> 16); }

void Put32Be(PictureBytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}
// The Set functions overwrite bytes that must already be there; unlike Put32Be they never make the
// file longer.
void Set32Be(PictureBytes& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}
void Set32Le(PictureBytes& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

std::uint32_t Crc32(const unsigned char* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // 0u - (crc & 1u) is all ones when the lowest bit is set and zero otherwise, so the polynomial
    // is applied only when a 1 is shifted out.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// zlib stream of stored (uncompressed) deflate blocks.
PictureBytes StoredZlib(const PictureBytes& data) {
  // The zlib header: read as one number, 0x7801 is 30721, a multiple of 31 as the format demands.
  PictureBytes out{0x78, 0x01};
  std::size_t at = 0;
  // The loop runs at least once, so empty data still gets the final block a stream must have.
  do {
    // A stored block has a 16-bit length: 70000 bytes become blocks of 65535 and 4465.
    const std::size_t length = data.size() - at < 65535 ? data.size() - at : 65535;
    out.push_back(at + length == data.size() ? 1 : 0);
    Put16Le(out, static_cast<std::uint32_t>(length));
    // The format repeats the length with its bits inverted, as a check.
    Put16Le(out, static_cast<std::uint32_t>(~length & 0xFFFF));
    out.insert(out.end(), data.begin() + at, data.begin() + at + length);
    at += length;
  } while (at < data.size());
  // Adler-32 of the uncompressed data: a sums the bytes from 1, b sums the values of a. The single
  // byte 5 gives a = 6 and b = 6, stored as 0x00060006.
  std::uint32_t a = 1, b = 0;
  for (unsigned char byte : data) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  Put32Be(out, b << 16 | a);
  return out;
}

void PutPngChunk(PictureBytes& out, const char* type, const PictureBytes& data) {
  Put32Be(out, static_cast<std::uint32_t>(data.size()));
  // The checksum covers type and data but not the length before them. An index is kept because a
  // pointer would not survive the vector's growth.
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Put32Be(out, Crc32(out.data() + typeAt, out.size() - typeAt));
}

// 8-bit samples, `channels` per pixel, filter type 0 on every row.
PictureBytes EncodePng(std::int32_t width, std::int32_t height, unsigned char colourType, int channels,
                       const std::vector<std::uint32_t>& palette, const std::vector<std::uint8_t>& samples) {
  PictureBytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PictureBytes header;
  Put32Be(header, static_cast<std::uint32_t>(width));
  Put32Be(header, static_cast<std::uint32_t>(height));
  // Bit depth 8 and the colour type, then zeros for compression, filter method and no interlacing.
  header.insert(header.end(), {8, colourType, 0, 0, 0});
  PutPngChunk(out, "IHDR", header);
  // The palette has to come before the image data; pictures without one skip the chunk.
  if (!palette.empty()) {
    PictureBytes entries;
    for (std::uint32_t c : palette) entries.insert(entries.end(), {Red(c), Green(c), Blue(c)});
    PutPngChunk(out, "PLTE", entries);
  }
  const std::size_t rowBytes = static_cast<std::size_t>(width) * channels;
  PictureBytes rows;
  for (std::int32_t y = 0; y < height; ++y) {
    rows.push_back(0);
    rows.insert(rows.end(), samples.begin() + y * rowBytes, samples.begin() + (y + 1) * rowBytes);
  }
  PutPngChunk(out, "IDAT", StoredZlib(rows));
  PutPngChunk(out, "IEND", {});
  return out;
}

// Bits per palette index for a GIF colour table of at least two entries.
int GifTableBits(std::size_t colours) {
  // 2 colours need 1 bit, 3 or 4 need 2, and 5 need 3.
  int bits = 1;
  while ((std::size_t{1} << bits) < colours) ++bits;
  return bits;
}

// LZW with 8-bit literals and a clear code before the table could grow
// past 9-bit codes, so every code is 9 bits wide.
PictureBytes GifLzw(const std::vector<std::uint8_t>& indices) {
  constexpr std::uint32_t kClear = 256, kEnd = 257;
  PictureBytes packed;
  std::uint32_t buffer = 0;
  int buffered = 0;
  auto put = [&](std::uint32_t code) {
    // Codes are packed from the lowest bit up. At most 7 bits wait here, so a new code makes 16 at
    // most.
    buffer |= code << buffered;
    buffered += 9;
    while (buffered >= 8) {
      packed.push_back(static_cast<unsigned char>(buffer));
      buffer >>= 8;
      buffered -= 8;
    }
  };
  for (std::size_t i = 0; i < indices.size(); ++i) {
    // After a clear the reader adds an entry, from 258 on, for each code but the first. 250
    // literals end at entry 506, still below 512, where codes would become 10 bits wide.
    if (i % 250 == 0) put(kClear);
    put(indices[i]);
  }
  put(kEnd);
  // The last code rarely ends on a byte border; the missing bits are zero.
  if (buffered > 0) packed.push_back(static_cast<unsigned char>(buffer));

  PictureBytes out{8};  // minimum code size
  // GIF data comes in blocks of up to 255 bytes, each after its length; a length of 0 ends them.
  for (std::size_t at = 0; at < packed.size(); at += 255) {
    const std::size_t length = packed.size() - at < 255 ? packed.size() - at : 255;
    out.push_back(static_cast<unsigned char>(length));
    out.insert(out.end(), packed.begin() + at, packed.begin() + at + length);
  }
  out.push_back(0);
  return out;
}

}  // namespace

PictureBytes PalettedPng(const PalettedPicture& picture) {
  // Colour type 3 takes each sample as an index into the palette.
  return EncodePng(picture.width, picture.height, 3, 1, picture.palette, picture.indices);
}

PictureBytes GreyPng(std::int32_t width, std::int32_t height, const std::vector<std::uint8_t>& levels) {
  return EncodePng(width, height, 0, 1, {}, levels);
}

PictureBytes TruecolourPng(std::int32_t width, std::int32_t height, const std::vector<std::uint32_t>& pixels) {
  std::vector<std::uint8_t> samples;
  samples.reserve(pixels.size() * 3);
  for (std::uint32_t c : pixels) samples.insert(samples.end(), {Red(c), Green(c), Blue(c)});
  // Colour type 2 has three samples a pixel: red, green, blue.
  return EncodePng(width, height, 2, 3, {}, samples);
}

PictureBytes PalettedGif(const PalettedPicture& picture, int transparentIndex) {
  const int bits = GifTableBits(picture.palette.size());
  PictureBytes out{'G', 'I', 'F', '8', '9', 'a'};
  Put16Le(out, static_cast<std::uint32_t>(picture.width));
  Put16Le(out, static_cast<std::uint32_t>(picture.height));
  // The low three bits hold the table size as bits - 1, so four colours give 0xF1.
  out.insert(out.end(), {static_cast<unsigned char>(0xF0 | (bits - 1)), 0, 0});
  for (std::size_t i = 0; i < (std::size_t{1} << bits); ++i) {
    // The header can state only powers of two, so the table is filled up with black: 5 colours
    // take 8 entries.
    const std::uint32_t c = i < picture.palette.size() ? picture.palette[i] : 0;
    out.insert(out.end(), {Red(c), Green(c), Blue(c)});
  }
  // This block applies to the image that follows it, so it must come first. A negative index
  // leaves it out and the picture opaque.
  if (transparentIndex >= 0) {
    out.insert(out.end(), {0x21, 0xF9, 4, 0x01, 0, 0, static_cast<unsigned char>(transparentIndex), 0});
  }
  out.push_back(0x2C);
  Put16Le(out, 0);
  Put16Le(out, 0);
  Put16Le(out, static_cast<std::uint32_t>(picture.width));
  Put16Le(out, static_cast<std::uint32_t>(picture.height));
  out.push_back(0);  // no local table, not interlaced
  const PictureBytes data = GifLzw(picture.indices);
  out.insert(out.end(), data.begin(), data.end());
  out.push_back(0x3B);
  return out;
}

void ClaimPngSize(PictureBytes& png, std::uint32_t width, std::uint32_t height) {
  // Signature (8), chunk length (4), "IHDR" (4), then width and height.
  Set32Be(png, 16, width);
  Set32Be(png, 20, height);
  // The header's 13 data bytes start at 16, so its checksum lies at 29 and covers 17 bytes from
  // the type at 12. It is renewed last, so that a reader meets the claimed size and not a checksum
  // error.
  Set32Be(png, 29, Crc32(png.data() + 12, 17));
}

void ClaimBmpSize(PictureBytes& bmp, std::int32_t width, std::int32_t height) {
  // 14 bytes of file header and the 4-byte size of the info header come before the width. A BMP
  // has no checksum to renew.
  Set32Le(bmp, 18, static_cast<std::uint32_t>(width));
  Set32Le(bmp, 22, static_cast<std::uint32_t>(height));
}
