#include "bench/bmp_file.h"

#include <cstdint>
#include <cstdio>

namespace {

void Put16(unsigned char* at, std::uint32_t v) {
  at[0] = static_cast<unsigned char>(v);
  at[1] = static_cast<unsigned char>(v >> 8);
}

void Put32(unsigned char* at, std::uint32_t v) {
  Put16(at, v);
  Put16(at + 2, v >> 16);
}

}  // namespace

// The surface's store already has a DIB's layout (bottom-up rows of B G R,
// 4-byte aligned): the file is the two headers and that store.
bool WriteBmpFile(const ImageSurface& s, const char* path) {
  const std::uint64_t pixelBytes = static_cast<std::uint64_t>(s.stride) * s.height;
  const std::uint32_t headerBytes = 14 + 40;
  if (s.bits == nullptr || pixelBytes + headerBytes > 0xFFFFFFFFu) return false;
  unsigned char header[14 + 40] = {};
  header[0] = 'B';
  header[1] = 'M';
  Put32(header + 2, static_cast<std::uint32_t>(pixelBytes + headerBytes));
  Put32(header + 10, headerBytes);
  Put32(header + 14, 40);
  Put32(header + 18, static_cast<std::uint32_t>(s.width));
  Put32(header + 22, static_cast<std::uint32_t>(s.height));
  Put16(header + 26, 1);   // planes
  Put16(header + 28, 24);  // bits per pixel
  Put32(header + 34, static_cast<std::uint32_t>(pixelBytes));
  std::FILE* f = std::fopen(path, "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(header, sizeof header, 1, f) == 1 && std::fwrite(s.bits, 1, pixelBytes, f) == pixelBytes;
  ok = std::fclose(f) == 0 && ok;
  if (!ok) std::remove(path);
  return ok;
}
