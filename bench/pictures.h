// The pictures the benchmark solves, drawn in code.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "image/image_surface.h"

enum PictureShape {
  SHAPE_SAMPLE,     // the built-in sample picture, 4578 nodes
  SHAPE_RECTANGLE,  // a full conductor of a x b squares between a red and a blue column
  SHAPE_MEANDER,    // b lanes of a x 4 squares, walls open at alternate ends
  SHAPE_PIECES,     // an a x 50 strip between the terminals above a field of b rows of islands
  SHAPE_HOLES,      // an a x b block with round holes, islands in some, slits and a pocket
  SHAPE_WALLS,      // an a x b block cut by random walls, slits and holes (walls_picture.h)
  SHAPE_LAYOUT,     // an a x b copper layer: traces, pads, a plane with vias (layout_picture.h)
};

struct BenchPicture {
  std::string name;
  std::string family;  // pictures of one family are plotted as one line
  PictureShape shape;
  std::int32_t a;
  std::int32_t b;
  // Too large for anything but the sparse engine on two threads: run once,
  // on that alone (16 million squares; CHOLMOD would need over 12 GB).
  bool onlyTwoThreads = false;
};

// Replaces `surface` (which must be empty) by the picture.
bool DrawPicture(const BenchPicture& picture, ImageSurface& surface);

// A full block (aspect 5:4) or strip (aspect 3:1) of about `nodes` squares.
BenchPicture BlockOf(std::int32_t nodes);
BenchPicture StripOf(std::int32_t nodes);
// A 5:4 block of about `nodes` conducting squares (islands included) with
// round holes, a floating island in every other hole, one-pixel slits from
// the top and bottom edges, and a pocket hanging on a one-pixel gap.
BenchPicture HolesOf(std::int32_t nodes);

// 5:4 boxes of about `nodes` conducting squares of the two irregular
// families.
BenchPicture WallsOf(std::int32_t nodes);
BenchPicture LayoutOf(std::int32_t nodes);

std::vector<BenchPicture> FullPictureSet();
// Small pictures of every shape: seconds in total, for checking.
std::vector<BenchPicture> QuickPictureSet();
