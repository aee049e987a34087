/*
 * Finds a picture's size by matching the signature at the start of its bytes and reading the size
 * fields at that format's fixed offsets. The file version only fetches the first bytes and hands
 * them, with the count really read, to the memory version, which makes every decision.
 */
#include "image/picture_header.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

// The size fields are read directly: a decoder's own header check refuses
// exactly the pictures this is meant to measure (its limits are smaller).
static std::uint32_t BigEndian32(const unsigned char* p) {
  // Each byte is widened first: as a plain int, a top byte of 0x80 or more would be shifted into
  // the sign bit.
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

static std::uint32_t LittleEndian32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[2]) << 16 |
         static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}

static std::uint32_t LittleEndian16(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}

bool ReadPictureSize(const char* path, long long* width, long long* height) {
  unsigned char head[PICTURE_HEADER_BYTES] = {0};
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  const std::size_t got = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  return ReadPictureSizeFromBytes(head, got, width, height);
}

bool ReadPictureSizeFromBytes(const unsigned char* head, std::size_t got, long long* width,
                              long long* height) {
  // The width follows the 8-byte signature, a 4-byte chunk length and the 4-byte type, at 16; the
  // height ends at byte 24, hence the minimum.
  if (got >= 24 && std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0 && std::memcmp(head + 12, "IHDR", 4) == 0) {
    *width = BigEndian32(head + 16);
    *height = BigEndian32(head + 20);
    return true;
  }
  if (got >= 10 && (std::memcmp(head, "GIF87a", 6) == 0 || std::memcmp(head, "GIF89a", 6) == 0)) {
    *width = LittleEndian16(head + 6);
    *height = LittleEndian16(head + 8);
    return true;
  }
  if (got >= 26 && head[0] == 'B' && head[1] == 'M') {
    const std::uint32_t headerSize = LittleEndian32(head + 14);
    if (headerSize == 12) {  // the old core header: 16-bit sizes
      *width = LittleEndian16(head + 18);
      *height = LittleEndian16(head + 20);
      return true;
    }
    if (headerSize >= 40) {
      // Signed: a negative height marks rows stored top-down.
      const auto w = static_cast<std::int32_t>(LittleEndian32(head + 18));
      // Widening before the negation matters: -480 becomes 480, and even -2147483648 has a
      // positive counterpart in a long long.
      const auto h = static_cast<std::int32_t>(LittleEndian32(head + 22));
      *width = w < 0 ? -static_cast<long long>(w) : w;
      *height = h < 0 ? -static_cast<long long>(h) : h;
      return true;
    }
  }
  // Both outputs are left untouched here, so the caller must test the result before using them.
  return false;
}
