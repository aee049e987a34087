// Pictures drawn at random into g_leftImage, for tests that compare
// engines or solvers over many shapes.
#pragma once
#include <random>
#include <string>
#include <vector>

using Rng = std::mt19937;

int Uniform(Rng& rng, int low, int high);
void FillRect(int x0, int y0, int w, int h, char art);
// A red and a blue terminal rectangle, each 1 to 4 pixels a side, anywhere.
void PlaceTerminals(Rng& rng, int width, int height);
// Every pixel drawn at random from `palette` (art characters).
void RandomPixels(Rng& rng, int width, int height, const std::string& palette);

// Shapes: discs, a holed strip between terminal columns, a meander, pieces
// kept apart by gaps, random walks, noise, pictures of 1 to 3 pixels a side.
void Blobs(Rng& rng);
void Strip(Rng& rng);
void Meander(Rng& rng);
void Pieces(Rng& rng);
void Lines(Rng& rng);
void Noise(Rng& rng);
void Tiny(Rng& rng);
// A block 40 to 70 wide with holes and a floating island.
void WideBlock(Rng& rng);

// A conducting block cut by round holes and slits of insulator, with a red
// and a blue terminal each on part of a column.
struct Hole {
  int cx, cy, radius;
  int island;  // radius of a conducting island left at the centre; -1: none
};
struct ColumnSpan {
  int x, top, length;  // one pixel wide, rows top .. top + length - 1
};
struct HolesPicture {
  int width = 0, height = 0;
  std::vector<Hole> holes;  // in order: a later hole may cut an earlier island
  std::vector<ColumnSpan> slits;
  ColumnSpan red{}, blue{};  // drawn last, over holes and slits
};
void DrawHoles(const HolesPicture& picture);
// 30 to 90 wide, 1 to 6 holes (every other one with an island), up to 3
// slits, terminals the full height.
void Holes(Rng& rng);
// 150 x 110 with 14 holes, islands and a slit: many fronts, several tasks,
// fronts wider than a panel. Always the same picture.
void LargeHoles();
