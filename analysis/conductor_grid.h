// A picture classified pixel by pixel.
#pragma once
#include <cstdint>

#include "image/image_surface.h"

enum : std::int32_t {
  CELL_INSULATOR = -1,  // also a neighbour outside the picture
  CELL_RED_TERMINAL = -2,
  CELL_BLUE_TERMINAL = -3,
};

// One heap block: this header, then the cell plane, then the brightness
// plane; `cells` and `brightness` point into the same block. Released by a
// single free() of the record.
struct ConductorGrid {
  std::int32_t width;
  std::int32_t height;
  std::int32_t nodeCount;
  std::int32_t* cells;  // width * height codes, row-major, row 0 on top
  float* brightness;    // width * height luminances, 0..255
};

// Whether a picture of this size can have a grid: every reader indexes
// cells with a signed 32-bit y * width + x.
bool PictureFitsGrid(std::int64_t width, std::int64_t height);
// The same from a picture file's header, before anything is allocated for
// its pixels; false with the picture's size in width and height. A header
// that cannot be read passes: the decoder judges that file.
bool PictureFileFitsGrid(const char* path, long long* width, long long* height);

// Classifies every pixel of `picture`; null when nothing conducts or the
// block cannot be allocated, which `outOfMemory` (if given) tells apart.
// The caller owns the result.
ConductorGrid* BuildConductorGrid(const ImageSurface& picture, bool* outOfMemory = nullptr);
// The window's: the grid of g_leftImage.
ConductorGrid* BuildConductorGrid();
