/*
 * Draws random shapes into the shared g_leftImage, where each new picture replaces the last, so a
 * test must finish with one before it draws the next. A shape picks its size, starts from
 * insulator and paints in layers, and later layers cover earlier ones. The random numbers come
 * from the caller's generator, except in LargeHoles, so adding, dropping or reordering a Uniform
 * call changes the pictures drawn after it. Shapes may reach over the picture's edge; their
 * coordinates are passed on without clipping.
 */
#include "tests/support/generated_pictures.h"

#include <algorithm>

#include "tests/support/picture_builders.h"

// low must not exceed high, so the ranges below depend on the smallest size each shape can have.
int Uniform(Rng& rng, int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }

void FillRect(int x0, int y0, int w, int h, char art) {
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) PaintPixel(x, y, art);
  }
}

void PlaceTerminals(Rng& rng, int width, int height) {
  // Blue comes second and may cover the red terminal partly or wholly.
  for (char art : {'R', 'B'}) {
    const int w = Uniform(rng, 1, 4), h = Uniform(rng, 1, 4);
    FillRect(Uniform(rng, 0, width - 1), Uniform(rng, 0, height - 1), w, h, art);
  }
}

void Blobs(Rng& rng) {
  const int width = Uniform(rng, 6, 36), height = Uniform(rng, 6, 28);
  ResetPicture(width, height);
  for (int i = Uniform(rng, 1, 5); i > 0; --i) {
    const int cx = Uniform(rng, 0, width - 1), cy = Uniform(rng, 0, height - 1), r = Uniform(rng, 1, 8);
    for (int y = cy - r; y <= cy + r; ++y) {
      for (int x = cx - r; x <= cx + r; ++x) {
        // The rim counts as inside: r = 1 paints the centre and its four neighbours.
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) PaintPixel(x, y, '#');
      }
    }
  }
  PlaceTerminals(rng, width, height);
}

void Strip(Rng& rng) {
  const int width = Uniform(rng, 3, 70), height = Uniform(rng, 1, 8);
  ResetPicture(width, height);
  FillRect(0, 0, width, height, '#');
  // Tries at most a sixth of the pixels, and a pixel may be hit twice: 30 x 6 gets up to 30 holes,
  // 3 x 1 none. Columns 1 to width - 2 leave the terminal columns alone.
  for (int i = Uniform(rng, 0, width * height / 6); i > 0; --i) {
    PaintPixel(Uniform(rng, 1, width - 2), Uniform(rng, 0, height - 1), '.');
  }
  FillRect(0, 0, 1, height, 'R');
  FillRect(width - 1, 0, 1, height, 'B');
}

void Meander(Rng& rng) {
  const int lanes = Uniform(rng, 2, 7), lane = Uniform(rng, 1, 3), length = Uniform(rng, 4, 30);
  // One gap row follows each lane but the last: 3 lanes of 2 rows need 3 * 3 - 1 = 8 rows.
  const int height = lanes * (lane + 1) - 1;
  ResetPicture(length, height);
  for (int i = 0; i < lanes; ++i) {
    const int y = i * (lane + 1);
    FillRect(0, y, length, lane, '#');
    // The links change sides, right after even lanes and left after odd ones, so the conductor is
    // one winding path. A link is at most 3 wide and a lane at least 4 long, so a gap is never
    // closed entirely.
    if (i + 1 < lanes) FillRect(i % 2 == 0 ? length - lane : 0, y + lane, lane, 1, '#');
  }
  PaintPixel(0, 0, 'R');
  // The last row belongs to the last lane, so blue always lies on the path and never on the red
  // pixel.
  PaintPixel(Uniform(rng, 0, length - 1), height - 1, 'B');
}

void Pieces(Rng& rng) {
  const int width = Uniform(rng, 10, 40), height = Uniform(rng, 8, 24);
  ResetPicture(width, height);
  for (int i = Uniform(rng, 2, 6); i > 0; --i) {
    FillRect(Uniform(rng, 0, width - 2), Uniform(rng, 0, height - 2), Uniform(rng, 1, 8), Uniform(rng, 1, 6), '#');
  }
  // Gaps keep some pieces apart; terminals reach only some of them.
  for (int x = Uniform(rng, 2, 8); x < width; x += Uniform(rng, 4, 10)) FillRect(x, 0, 1, height, '.');
  PlaceTerminals(rng, width, height);
}

void Lines(Rng& rng) {
  const int width = Uniform(rng, 5, 40), height = Uniform(rng, 5, 30);
  ResetPicture(width, height);
  for (int walk = Uniform(rng, 1, 4); walk > 0; --walk) {
    int x = Uniform(rng, 0, width - 1), y = Uniform(rng, 0, height - 1);
    for (int step = Uniform(rng, 5, 120); step > 0; --step) {
      PaintPixel(x, y, '#');
      // A step moves along one axis only, so successive pixels share a side and the line never
      // breaks at a diagonal. At the border the walk stays in place.
      if (Uniform(rng, 0, 1)) x = std::min(width - 1, std::max(0, x + Uniform(rng, -1, 1)));
      else y = std::min(height - 1, std::max(0, y + Uniform(rng, -1, 1)));
    }
    // The count runs down to 1, so the last walk ends in red, and a single walk leaves the picture
    // without blue.
    PaintPixel(x, y, walk % 2 ? 'R' : 'B');
  }
}

void RandomPixels(Rng& rng, int width, int height, const std::string& palette) {
  ResetPicture(width, height);
  // The palette must hold at least one character, or the range would end at -1.
  const int last = static_cast<int>(palette.size()) - 1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) PaintPixel(x, y, palette[Uniform(rng, 0, last)]);
  }
}

void Noise(Rng& rng) {
  const int width = Uniform(rng, 2, 30), height = Uniform(rng, 2, 20);
  // Repeats weigh the draw: of 7 characters 2 are insulator, 3 conductor and 1 each terminal.
  RandomPixels(rng, width, height, "..###RB");
}

void Tiny(Rng& rng) {
  const int width = Uniform(rng, 1, 3), height = Uniform(rng, 1, 3);
  RandomPixels(rng, width, height, ".#RB");
}

// Pictures wide enough that the band spans several panels of held-back
// updates, with holes and floating pieces so that pivots, dropped rows and
// free columns fall anywhere inside a panel.
void WideBlock(Rng& rng) {
  const int width = Uniform(rng, 40, 70), height = Uniform(rng, 20, 40);
  ResetPicture(width, height);
  FillRect(0, 0, width, height, '#');
  for (int i = Uniform(rng, 0, 12); i > 0; --i) {
    FillRect(Uniform(rng, 1, width - 4), Uniform(rng, 0, height - 3), Uniform(rng, 1, 6), Uniform(rng, 1, 4), '.');
  }
  // A ring of insulator around a floating island.
  const int x = Uniform(rng, 2, width - 8), y = Uniform(rng, 1, height - 6);
  FillRect(x, y, 5, 5, '.');
  FillRect(x + 1, y + 1, 3, 3, '#');
  // Start and length are each at most half the height, so the terminal stays inside: for 21 rows
  // it ends after row 19 at the latest.
  FillRect(0, Uniform(rng, 0, height / 2), 1, Uniform(rng, 1, height / 2), 'R');
  FillRect(width - 1, Uniform(rng, 0, height / 2), 1, Uniform(rng, 1, height / 2), 'B');
}


void DrawHoles(const HolesPicture& picture) {
  ResetPicture(picture.width, picture.height);
  FillRect(0, 0, picture.width, picture.height, '#');
  for (const Hole& hole : picture.holes) {
    const int r = hole.radius;
    for (int y = hole.cy - r; y <= hole.cy + r; ++y) {
      for (int x = hole.cx - r; x <= hole.cx + r; ++x) {
        const int d = (x - hole.cx) * (x - hole.cx) + (y - hole.cy) * (y - hole.cy);
        // The sign is tested first because -1 squared is 1, which would leave an island where none
        // is wanted.
        const bool island = hole.island >= 0 && d <= hole.island * hole.island;
        if (d <= r * r) PaintPixel(x, y, island ? '#' : '.');
      }
    }
  }
  for (const ColumnSpan& slit : picture.slits) FillRect(slit.x, slit.top, 1, slit.length, '.');
  FillRect(picture.red.x, picture.red.top, 1, picture.red.length, 'R');
  FillRect(picture.blue.x, picture.blue.top, 1, picture.blue.length, 'B');
}

// Pictures that take the dissection through its corners: holes with
// floating islands, slits, a pocket on a one-pixel gap.
void Holes(Rng& rng) {
  const int width = Uniform(rng, 30, 90), height = Uniform(rng, 20, 60);
  HolesPicture picture;
  picture.width = width;
  picture.height = height;
  for (int i = Uniform(rng, 1, 6); i > 0; --i) {
    const int cx = Uniform(rng, 4, width - 5), cy = Uniform(rng, 4, height - 5), r = Uniform(rng, 2, 6);
    // An island's radius is 2 less than its hole's, so a hole of radius 2 keeps a single pixel at
    // its centre.
    picture.holes.push_back({cx, cy, r, i % 2 ? r - 2 : -1});
  }
  for (int i = Uniform(rng, 0, 3); i > 0; --i) {
    // Length first: the order these pictures were first drawn in.
    const int length = Uniform(rng, 2, height / 2), top = Uniform(rng, 0, height / 2), x = Uniform(rng, 2, width - 3);
    picture.slits.push_back({x, top, length});
  }
  picture.red = {0, 0, height};
  picture.blue = {width - 1, 0, height};
  DrawHoles(picture);
}

// A picture large enough for many fronts, several tasks and fronts wider
// than a panel: a block with holes, islands and slits.
void LargeHoles() {
  // The fixed seed makes the picture repeat; the numbers also depend on the standard library's
  // distribution.
  Rng rng(5);
  HolesPicture picture;
  picture.width = 150;
  picture.height = 110;
  for (int i = 0; i < 14; ++i) {
    // Centres keep 10 pixels from the border and radii end at 9, so no hole reaches the outermost
    // rows or columns.
    const int cx = Uniform(rng, 10, 139), cy = Uniform(rng, 10, 99), r = Uniform(rng, 3, 9);
    picture.holes.push_back({cx, cy, r, i % 3 == 0 ? r - 2 : -1});
  }
  // Rows 0 to 59 of column 75: the slit is open at the top and leaves a way round below.
  picture.slits = {{75, 0, 60}};
  picture.red = {0, 20, 70};
  picture.blue = {149, 10, 90};
  DrawHoles(picture);
}
