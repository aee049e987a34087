#include "tests/e2e/picture_files.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

bool WriteBytes(const Bytes& bytes, const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

void Put16Le(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<unsigned char>(v));
  out.push_back(static_cast<unsigned char>(v >> 8));
}
void Put32Le(Bytes& out, std::uint32_t v) {
  Put16Le(out, v & 0xFFFF);
  Put16Le(out, v >> 16);
}
void Put32Be(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

unsigned char Red(std::uint32_t c) { return static_cast<unsigned char>(c); }
unsigned char Green(std::uint32_t c) { return static_cast<unsigned char>(c >> 8); }
unsigned char Blue(std::uint32_t c) { return static_cast<unsigned char>(c >> 16); }

std::uint32_t Crc32(const unsigned char* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutPngChunk(Bytes& out, const char* type, const Bytes& data) {
  Put32Be(out, static_cast<std::uint32_t>(data.size()));
  Bytes typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  out.insert(out.end(), typed.begin(), typed.end());
  Put32Be(out, Crc32(typed.data(), typed.size()));
}

// Colour -> palette index, in order of first appearance.
std::map<std::uint32_t, int> BuildPalette(const Raster& raster, std::vector<std::uint32_t>* colours) {
  std::map<std::uint32_t, int> index;
  for (std::uint32_t c : raster.pixels) {
    if (index.emplace(c, static_cast<int>(colours->size())).second) colours->push_back(c);
  }
  return index;
}

Bytes PngSignature() { return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}; }

Bytes PngHeader(std::uint32_t width, std::uint32_t height, unsigned char colourType) {
  Bytes header;
  Put32Be(header, width);
  Put32Be(header, height);
  header.insert(header.end(), {8, colourType, 0, 0, 0});  // 8-bit samples, no interlace
  return header;
}

// A PNG file of 8-bit samples: `colourType` 2 (truecolour) or 0 (grey),
// `samples` the rows without their filter bytes.
Bytes PngFile(int width, int height, unsigned char colourType, const Bytes& samples) {
  const std::size_t rowBytes = samples.size() / static_cast<std::size_t>(height);
  Bytes scanlines;
  for (int y = 0; y < height; ++y) {
    scanlines.push_back(0);  // filter: none
    scanlines.insert(scanlines.end(), samples.begin() + y * rowBytes,
                     samples.begin() + (y + 1) * rowBytes);
  }
  Bytes zlib = {0x78, 0x01};
  std::size_t done = 0;
  do {
    const std::size_t length = std::min<std::size_t>(65535, scanlines.size() - done);
    zlib.push_back(done + length == scanlines.size() ? 1 : 0);  // stored block, final flag
    Put16Le(zlib, static_cast<std::uint32_t>(length));
    Put16Le(zlib, static_cast<std::uint32_t>(~length & 0xFFFF));
    zlib.insert(zlib.end(), scanlines.begin() + done, scanlines.begin() + done + length);
    done += length;
  } while (done < scanlines.size());
  std::uint32_t a = 1, b = 0;
  for (unsigned char byte : scanlines) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  Put32Be(zlib, b << 16 | a);

  Bytes out = PngSignature();
  PutPngChunk(out, "IHDR", PngHeader(width, height, colourType));
  PutPngChunk(out, "IDAT", zlib);
  PutPngChunk(out, "IEND", {});
  return out;
}

Bytes RgbSamples(const Raster& raster) {
  Bytes samples;
  for (std::uint32_t c : raster.pixels) samples.insert(samples.end(), {Red(c), Green(c), Blue(c)});
  return samples;
}

}  // namespace

bool WritePng(const Raster& raster, const std::string& path) {
  return WriteBytes(PngFile(raster.width, raster.height, 2, RgbSamples(raster)), path);
}

bool WriteGreyPng(const Raster& raster, const std::string& path) {
  Bytes samples;
  for (std::uint32_t c : raster.pixels) samples.push_back(Green(c));
  return WriteBytes(PngFile(raster.width, raster.height, 0, samples), path);
}

bool WritePngPrefix(const Raster& raster, const std::string& path, std::size_t bytes) {
  Bytes file = PngFile(raster.width, raster.height, 2, RgbSamples(raster));
  file.resize(std::min(bytes, file.size()));
  return WriteBytes(file, path);
}

bool WritePngHeaderOnly(std::uint32_t width, std::uint32_t height, const std::string& path) {
  Bytes out = PngSignature();
  PutPngChunk(out, "IHDR", PngHeader(width, height, 2));
  PutPngChunk(out, "IEND", {});
  return WriteBytes(out, path);
}

bool WriteGif(const Raster& raster, const std::string& path,
              std::optional<std::uint32_t> transparent) {
  std::vector<std::uint32_t> colours;
  const std::map<std::uint32_t, int> index = BuildPalette(raster, &colours);
  if (colours.size() > 256 || (transparent && index.count(*transparent) == 0)) return false;

  Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
  Put16Le(out, static_cast<std::uint32_t>(raster.width));
  Put16Le(out, static_cast<std::uint32_t>(raster.height));
  out.insert(out.end(), {0xF7, 0, 0});  // global palette of 256 entries
  for (int i = 0; i < 256; ++i) {
    const std::uint32_t c = i < static_cast<int>(colours.size()) ? colours[i] : 0;
    out.insert(out.end(), {Red(c), Green(c), Blue(c)});
  }
  if (transparent) {
    // Graphic control extension: no delay, this index transparent.
    out.insert(out.end(), {0x21, 0xF9, 4, 0x01, 0, 0,
                           static_cast<unsigned char>(index.at(*transparent)), 0});
  }
  out.push_back(0x2C);
  Put32Le(out, 0);
  Put16Le(out, static_cast<std::uint32_t>(raster.width));
  Put16Le(out, static_cast<std::uint32_t>(raster.height));
  out.push_back(0);

  // 9-bit codes throughout: a clear code every 200 literals keeps the
  // decoder's table far from the point where the code width grows.
  const unsigned clearCode = 256, endCode = 257;
  Bytes data;
  std::uint32_t bits = 0;
  int bitCount = 0;
  auto emit = [&](unsigned code) {
    bits |= code << bitCount;
    bitCount += 9;
    while (bitCount >= 8) {
      data.push_back(static_cast<unsigned char>(bits));
      bits >>= 8;
      bitCount -= 8;
    }
  };
  for (std::size_t i = 0; i < raster.pixels.size(); ++i) {
    if (i % 200 == 0) emit(clearCode);
    emit(static_cast<unsigned>(index.at(raster.pixels[i])));
  }
  emit(endCode);
  if (bitCount > 0) data.push_back(static_cast<unsigned char>(bits));

  out.push_back(8);  // minimum code size
  for (std::size_t done = 0; done < data.size();) {
    const std::size_t length = std::min<std::size_t>(255, data.size() - done);
    out.push_back(static_cast<unsigned char>(length));
    out.insert(out.end(), data.begin() + done, data.begin() + done + length);
    done += length;
  }
  out.push_back(0);
  out.push_back(0x3B);
  return WriteBytes(out, path);
}

bool WritePalettedBmp(const Raster& raster, const std::string& path) {
  std::vector<std::uint32_t> colours;
  const std::map<std::uint32_t, int> index = BuildPalette(raster, &colours);
  if (colours.size() > 256) return false;

  const std::uint32_t stride = (static_cast<std::uint32_t>(raster.width) + 3) & ~3u;
  const std::uint32_t offset = 14 + 40 + 256 * 4;
  const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(raster.height);
  Bytes out = {'B', 'M'};
  Put32Le(out, offset + imageSize);
  Put32Le(out, 0);
  Put32Le(out, offset);
  Put32Le(out, 40);
  Put32Le(out, static_cast<std::uint32_t>(raster.width));
  Put32Le(out, static_cast<std::uint32_t>(raster.height));  // positive: bottom-up
  Put16Le(out, 1);
  Put16Le(out, 8);
  Put32Le(out, 0);  // BI_RGB
  Put32Le(out, imageSize);
  Put32Le(out, 2835);
  Put32Le(out, 2835);
  Put32Le(out, 256);
  Put32Le(out, 0);
  for (int i = 0; i < 256; ++i) {
    const std::uint32_t c = i < static_cast<int>(colours.size()) ? colours[i] : 0;
    out.insert(out.end(), {Blue(c), Green(c), Red(c), 0});
  }
  for (int y = raster.height - 1; y >= 0; --y) {
    for (int x = 0; x < raster.width; ++x) {
      out.push_back(static_cast<unsigned char>(index.at(PixelAt(raster, x, y))));
    }
    out.resize(out.size() + (stride - static_cast<std::uint32_t>(raster.width)), 0);
  }
  return WriteBytes(out, path);
}

bool WriteBmpHeaderOnly(std::uint32_t width, std::uint32_t height, const std::string& path) {
  const std::uint64_t imageSize = ((std::uint64_t{width} * 3 + 3) & ~std::uint64_t{3}) * height;
  Bytes out = {'B', 'M'};
  Put32Le(out, static_cast<std::uint32_t>(14 + 40 + imageSize));  // wraps: the header lies
  Put32Le(out, 0);
  Put32Le(out, 14 + 40);
  Put32Le(out, 40);
  Put32Le(out, width);
  Put32Le(out, height);
  Put16Le(out, 1);
  Put16Le(out, 24);
  Put32Le(out, 0);  // BI_RGB
  Put32Le(out, static_cast<std::uint32_t>(imageSize));
  Put32Le(out, 2835);
  Put32Le(out, 2835);
  Put32Le(out, 0);
  Put32Le(out, 0);
  return WriteBytes(out, path);
}
