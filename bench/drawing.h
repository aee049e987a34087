// What the benchmark's pictures are drawn with: the four colours, filled
// rectangles and disks, and a random generator of our own whose sequence
// is the same with every compiler and library, so a seed is a picture.
#pragma once
#include <cstdint>

#include "image/image_surface.h"

constexpr std::uint32_t BLACK = 0x000000;
constexpr std::uint32_t WHITE = 0xFFFFFF;
constexpr std::uint32_t RED = 0x0000FF;
constexpr std::uint32_t BLUE = 0xFF0000;

// x0 .. x1 by y0 .. y1, corners included; what falls outside is dropped.
void Fill(ImageSurface& s, int x0, int y0, int x1, int y1, std::uint32_t colour);
void FillDisk(ImageSurface& s, int cx, int cy, int r, std::uint32_t colour);
// The red column x = 0 and the blue one x = w + 1, full height: drawn last,
// they stay whole whatever was drawn across the edges.
void DrawTerminalColumns(ImageSurface& s, int w, int h);

// splitmix64.
struct Random {
  std::uint64_t state;
};
std::uint64_t NextBits(Random& r);
// Uniform in [0, 1).
double Uniform(Random& r);
// Uniform in lo .. hi, both included.
int Between(Random& r, int lo, int hi);
