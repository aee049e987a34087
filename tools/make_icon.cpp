// Writes the program icon (res/icon.ico): six 32-bit images, 16 to 256 px,
// of a conductor plate with a narrowing bar between a red and a blue terminal.
// Usage: make_icon OUTPUT.ico
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "tools/picture_bytes.h"

namespace {

struct Rgba {
  float r, g, b, a;  // straight colour 0..1, coverage 0..1
};

// Inside test of a rounded rectangle in unit coordinates.
bool InRoundedRect(float x, float y, float left, float top, float right, float bottom, float radius) {
  const float cx = std::clamp(x, left + radius, right - radius);
  const float cy = std::clamp(y, top + radius, bottom - radius);
  const float dx = x - cx, dy = y - cy;
  return x >= left && x <= right && y >= top && y <= bottom && dx * dx + dy * dy <= radius * radius;
}

// The bar narrows towards its middle: that neck is where the current crowds.
bool InConductor(float x, float y) {
  if (x < 0.26f || x > 0.74f) return false;
  const float t = (x - 0.5f) / 0.24f;
  const float halfHeight = 0.09f + 0.15f * t * t;
  return std::fabs(y - 0.5f) <= halfHeight;
}

// Colour of the emblem at one sample point, back to front.
Rgba Sample(float x, float y) {
  Rgba c{0, 0, 0, 0};
  if (InRoundedRect(x, y, 0.03f, 0.03f, 0.97f, 0.97f, 0.17f)) {
    const float shade = 0.85f + 0.15f * (1.0f - y);
    c = {0.15f * shade, 0.20f * shade, 0.23f * shade, 1};
  }
  if (InConductor(x, y)) c = {0.93f, 0.94f, 0.95f, 1};
  if (InRoundedRect(x, y, 0.10f, 0.20f, 0.30f, 0.80f, 0.05f)) c = {0.90f, 0.22f, 0.21f, 1};
  if (InRoundedRect(x, y, 0.70f, 0.20f, 0.90f, 0.80f, 0.05f)) c = {0.12f, 0.53f, 0.90f, 1};
  return c;
}

// One size as top-down BGRA rows, each pixel the average of 8 x 8 samples.
std::vector<std::uint8_t> Render(int size) {
  const int n = 8;
  std::vector<std::uint8_t> bgra(static_cast<std::size_t>(size) * size * 4);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      float r = 0, g = 0, b = 0, a = 0;  // premultiplied sums
      for (int sy = 0; sy < n; ++sy) {
        for (int sx = 0; sx < n; ++sx) {
          const Rgba c = Sample((px + (sx + 0.5f) / n) / size, (py + (sy + 0.5f) / n) / size);
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      }
      std::uint8_t* p = &bgra[(static_cast<std::size_t>(py) * size + px) * 4];
      const auto channel = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
      p[0] = a > 0 ? channel(b / a) : 0;
      p[1] = a > 0 ? channel(g / a) : 0;
      p[2] = a > 0 ? channel(r / a) : 0;
      p[3] = channel(a / (n * n));
    }
  }
  return bgra;
}

// An icon image: a 32-bit DIB of double height (colour rows bottom-up, then
// the 1-bit AND mask, 1 where fully transparent).
std::vector<std::uint8_t> IconImage(int size) {
  const std::vector<std::uint8_t> bgra = Render(size);
  const std::uint32_t maskStride = static_cast<std::uint32_t>((size + 31) / 32 * 4);
  const std::uint32_t colourBytes = static_cast<std::uint32_t>(size * size * 4);
  std::vector<std::uint8_t> out;
  Put32Le(out, 40);
  Put32Le(out, static_cast<std::uint32_t>(size));
  Put32Le(out, static_cast<std::uint32_t>(size * 2));
  Put16Le(out, 1);
  Put16Le(out, 32);
  Put32Le(out, 0);  // BI_RGB
  Put32Le(out, colourBytes + maskStride * size);
  for (int i = 0; i < 4; ++i) Put32Le(out, 0);
  for (int y = size - 1; y >= 0; --y) {
    const std::uint8_t* row = &bgra[static_cast<std::size_t>(y) * size * 4];
    out.insert(out.end(), row, row + size * 4);
  }
  for (int y = size - 1; y >= 0; --y) {
    std::vector<std::uint8_t> mask(maskStride, 0);
    for (int x = 0; x < size; ++x) {
      if (bgra[(static_cast<std::size_t>(y) * size + x) * 4 + 3] == 0) mask[x / 8] |= 0x80 >> (x % 8);
    }
    out.insert(out.end(), mask.begin(), mask.end());
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icon OUTPUT.ico\n");
    return 2;
  }
  const int sizes[] = {16, 32, 48, 64, 128, 256};
  const int count = sizeof sizes / sizeof sizes[0];
  std::vector<std::vector<std::uint8_t>> images;
  for (int size : sizes) images.push_back(IconImage(size));

  std::vector<std::uint8_t> file;
  Put16Le(file, 0);
  Put16Le(file, 1);  // icon
  Put16Le(file, count);
  std::uint32_t offset = 6 + 16 * count;
  for (int i = 0; i < count; ++i) {
    file.push_back(static_cast<std::uint8_t>(sizes[i] & 0xFF));  // 256 is written as 0
    file.push_back(static_cast<std::uint8_t>(sizes[i] & 0xFF));
    file.push_back(0);  // no palette
    file.push_back(0);
    Put16Le(file, 1);
    Put16Le(file, 32);
    Put32Le(file, static_cast<std::uint32_t>(images[i].size()));
    Put32Le(file, offset);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const auto& image : images) file.insert(file.end(), image.begin(), image.end());

  if (!WritePictureFile(argv[1], file)) {
    std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
