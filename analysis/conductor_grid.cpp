/*
 * Sorts a picture's pixels by colour into insulator, terminals and numbered nodes, and keeps each
 * pixel's luminance beside its code. The size check comes before the allocation, so a pixel count
 * always fits the signed 32-bit cell index.
 */
#include "analysis/conductor_grid.h"

#include <cstdlib>

#include "image/image_surface.h"
#include "image/picture_header.h"

bool PictureFitsGrid(std::int64_t width, std::int64_t height) {
  // Bounding each side first keeps the 64-bit product from overflowing. 46340 x 46340 passes;
  // 46341 x 46341 is 2147488281, above INT32_MAX, and fails.
  return width >= 0 && height >= 0 && width <= INT32_MAX && height <= INT32_MAX &&
         width * height <= INT32_MAX;
}

bool PictureFileFitsGrid(const char* path, long long* width, long long* height) {
  return !ReadPictureSize(path, width, height) || PictureFitsGrid(*width, *height);
}

ConductorGrid* BuildConductorGrid() { return BuildConductorGrid(g_leftImage); }

ConductorGrid* BuildConductorGrid(const ImageSurface& picture, bool* outOfMemory) {
  if (outOfMemory != nullptr) *outOfMemory = false;
  const std::int32_t width = picture.width;
  const std::int32_t height = picture.height;
  if (!PictureFitsGrid(width, height)) return nullptr;
  const std::int64_t pixels = static_cast<std::int64_t>(width) * height;

  const std::size_t count = static_cast<std::size_t>(pixels);
  const std::size_t bytes = sizeof(ConductorGrid) + count * (sizeof(std::int32_t) + sizeof(float));
  auto* grid = static_cast<ConductorGrid*>(std::malloc(bytes));
  if (grid == nullptr) {
    if (outOfMemory != nullptr) *outOfMemory = true;
    return nullptr;
  }
  grid->cells = reinterpret_cast<std::int32_t*>(grid + 1);
  grid->brightness = reinterpret_cast<float*>(grid->cells + count);

  std::int32_t nodeCount = 0;
  std::int32_t i = 0;
  for (std::int32_t y = 0; y < height; ++y) {
    const unsigned char* pixel = PixelRow(picture, y);
    for (std::int32_t x = 0; x < width; ++x, ++i, pixel += 3) {
      const std::int32_t blue = pixel[0];
      const std::int32_t green = pixel[1];
      const std::int32_t red = pixel[2];
      grid->brightness[i] = (static_cast<float>(green) * 0.7152f + static_cast<float>(red) * 0.2126f) +
                            static_cast<float>(blue) * 0.0722f;
      const std::int32_t sum = red + green + blue;
      // Darkness is tested before hue: red 30, green 10, blue 10 sums to 50 and insulates, though
      // red dominates.
      if (sum <= 50) {
        grid->cells[i] = CELL_INSULATOR;
      } else if (3 * red > sum) {
        // Red exceeds the channel average. Magenta (200, 0, 200) lands here too, since 600 > 400
        // is tested before blue.
        grid->cells[i] = CELL_RED_TERMINAL;
      } else if (3 * blue > sum) {
        grid->cells[i] = CELL_BLUE_TERMINAL;
      } else {
        // Greys and greens get consecutive numbers in scan order, so vertical neighbours differ by
        // at most the width.
        grid->cells[i] = nodeCount++;
      }
    }
  }
  grid->width = width;
  grid->height = height;
  grid->nodeCount = nodeCount;
  // Terminals alone also yield null, with outOfMemory left false.
  if (nodeCount == 0) {
    std::free(grid);
    return nullptr;
  }
  return grid;
}
