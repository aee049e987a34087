/*
 * Shrinks pictures by averaging, once for a still image and frame by frame for the animated
 * potentials. Both ways divide the picture into the same footprints, so a still copy and the
 * animated cells line up pixel for pixel. PlanReducedView does the costly pass over the picture
 * once and leaves one cell per shown pixel; AnimateReducedView then blends each cell's moving
 * colour with its fixed part. Frames skip cells without nodes, so the shown surface must already
 * hold those pixels.
 */
#include "display/view_reduction.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

// The end of one footprint is the start of the next, so they cover the picture without gaps or
// overlaps: 10 columns shown in 4 start at 0, 2, 5 and 7 and end at 10. The product is taken in 64
// bits because two large sizes can overflow 32.
std::int32_t FootprintStart(std::int32_t shown, std::int32_t pictureSize, std::int32_t viewSize) {
  return static_cast<std::int32_t>(static_cast<std::int64_t>(shown) * pictureSize / viewSize);
}

namespace {

std::vector<std::int32_t> FootprintStarts(std::int32_t pictureSize, std::int32_t viewSize) {
  // The extra last entry equals pictureSize, so starts[i + 1] is valid for the last shown pixel
  // too.
  std::vector<std::int32_t> starts(static_cast<std::size_t>(viewSize) + 1);
  for (std::int32_t i = 0; i <= viewSize; ++i) starts[i] = FootprintStart(i, pictureSize, viewSize);
  return starts;
}

// The store's bytes of pixel (x, y): blue, green, red.
const unsigned char* PixelBytes(const ImageSurface& surface, std::int32_t x, std::int32_t y) {
  // Rows are stored bottom up, so picture row 0 is the last one in memory; stride, not width * 3,
  // leads from row to row.
  return surface.bits + static_cast<std::int64_t>(surface.height - 1 - y) * surface.stride +
         static_cast<std::int64_t>(x) * 3;
}

std::uint32_t Mean(std::uint64_t sum, std::uint64_t area) {
  // Adding half the area rounds to nearest, halves upwards: a sum of 7 over 2 pixels gives 4. The
  // area must not be zero.
  return static_cast<std::uint32_t>((sum + area / 2) / area);
}

}  // namespace

// The target may not exceed the source in width or height, or some footprint would be empty and
// its mean would divide by zero.
void ReduceSurface(const ImageSurface& source, ImageSurface& target) {
  if (!HoldsBitmap(source) || !HoldsBitmap(target)) return;
  const std::vector<std::int32_t> columns = FootprintStarts(source.width, target.width);
  const std::vector<std::int32_t> rows = FootprintStarts(source.height, target.height);
  // One row of sums serves a whole target row, so the source is read in memory order instead of
  // footprint by footprint.
  std::vector<std::uint64_t> sums(static_cast<std::size_t>(target.width) * 3);
  for (std::int32_t j = 0; j < target.height; ++j) {
    std::fill(sums.begin(), sums.end(), 0);
    for (std::int32_t y = rows[j]; y < rows[j + 1]; ++y) {
      const unsigned char* p = PixelBytes(source, 0, y);
      for (std::int32_t i = 0; i < target.width; ++i) {
        std::uint64_t* sum = &sums[static_cast<std::size_t>(i) * 3];
        // The pointer simply runs on from one footprint to the next, which works because they
        // adjoin and the first starts at column 0.
        for (std::int32_t x = columns[i]; x < columns[i + 1]; ++x, p += 3) {
          sum[0] += p[0];
          sum[1] += p[1];
          sum[2] += p[2];
        }
      }
    }
    for (std::int32_t i = 0; i < target.width; ++i) {
      const std::uint64_t area = static_cast<std::uint64_t>(columns[i + 1] - columns[i]) *
                                 static_cast<std::uint64_t>(rows[j + 1] - rows[j]);
      const std::uint64_t* sum = &sums[static_cast<std::size_t>(i) * 3];
      // The sums are in the store's order, blue first, while the colour passed on has red in its
      // lowest byte.
      WritePixel(target, i, j, Mean(sum[2], area) | Mean(sum[1], area) << 8 | Mean(sum[0], area) << 16);
    }
  }
}

std::vector<ReducedCell> PlanReducedView(const ConductorGrid& grid, const NodeRecord* nodes,
                                         const ImageSurface& picture, std::int32_t viewWidth,
                                         std::int32_t viewHeight) {
  std::vector<ReducedCell> cells;
  // A picture that doesn't match the grid gives an empty plan, which AnimateReducedView turns away
  // by its size check.
  if (viewWidth <= 0 || viewHeight <= 0 || picture.width != grid.width ||
      picture.height != grid.height || !HoldsBitmap(picture)) {
    return cells;
  }
  const std::vector<std::int32_t> columns = FootprintStarts(grid.width, viewWidth);
  const std::vector<std::int32_t> rows = FootprintStarts(grid.height, viewHeight);
  cells.resize(static_cast<std::size_t>(viewWidth) * viewHeight);
  for (std::int32_t j = 0; j < viewHeight; ++j) {
    for (std::int32_t i = 0; i < viewWidth; ++i) {
      std::int32_t node = -1;
      std::uint64_t nodePixels = 0, area = 0, fixed[3] = {0, 0, 0};
      // Doubled coordinates of the footprint's middle.
      const std::int64_t middleX = columns[i] + columns[i + 1] - 1;
      // Doubling avoids half pixels: columns 2 to 4 give 2 + 5 - 1 = 6, twice column 3, while
      // columns 0 and 1 give 1, equally far from both.
      const std::int64_t middleY = rows[j] + rows[j + 1] - 1;
      std::int64_t nearest = INT64_MAX;
      for (std::int32_t y = rows[j]; y < rows[j + 1]; ++y) {
        for (std::int32_t x = columns[i]; x < columns[i + 1]; ++x) {
          ++area;
          const std::int32_t code = grid.cells[static_cast<std::int64_t>(y) * grid.width + x];
          // A code of 0 or more is the node's index in the table; negative codes are the pixels
          // that keep their picture colour.
          if (code >= 0) {
            ++nodePixels;
            const std::int64_t distance = std::llabs(2 * x - middleX) + std::llabs(2 * y - middleY);
            // The strict comparison settles ties for the first pixel in row order, so the choice
            // is repeatable.
            if (distance < nearest) {
              nearest = distance;
              node = code;
            }
          } else {
            const unsigned char* p = PixelBytes(picture, x, y);
            fixed[0] += p[2];
            fixed[1] += p[1];
            fixed[2] += p[0];
          }
        }
      }
      const double all = static_cast<double>(area);
      ReducedCell& cell = cells[static_cast<std::size_t>(j) * viewWidth + i];
      // Without a node the zeros are mere fillers, since a share of 0 makes the frame skip the
      // cell.
      cell.potential = node >= 0 ? nodes[node].potential : 0.0f;
      cell.brightness = node >= 0 ? nodes[node].brightness : 0.0f;
      cell.nodeShare = static_cast<float>(static_cast<double>(nodePixels) / all);
      // Dividing by the whole area, not by the count of fixed pixels, weights this part in
      // advance. One fixed pixel of red 200 among four leaves 50; a node red of 100 with share
      // 0.75 adds 75, giving 125.
      for (int c = 0; c < 3; ++c) cell.fixed[c] = static_cast<float>(static_cast<double>(fixed[c]) / all);
    }
  }
  return cells;
}

void AnimateReducedView(const std::vector<ReducedCell>& cells, const PotentialPhases* phases,
                        const FramePhases& frame, ImageSurface& shown) {
  // The size check keeps the cell index in bounds; `phases` carries no length, so the caller must
  // supply one entry per cell.
  if (!HoldsBitmap(shown) || cells.size() != static_cast<std::size_t>(shown.width) * shown.height) {
    return;
  }
  const auto mix = [](float fixed, float share, std::uint32_t channel) {
    // The two parts form a weighted mean of byte values, so the result fits a byte; adding 0.5
    // makes the truncating cast round to nearest.
    return static_cast<unsigned char>(static_cast<std::int32_t>(fixed + share * static_cast<float>(channel) + 0.5f));
  };
  for (std::int32_t j = 0; j < shown.height; ++j) {
    unsigned char* p = shown.bits + static_cast<std::int64_t>(shown.height - 1 - j) * shown.stride;
    const std::size_t first = static_cast<std::size_t>(j) * shown.width;
    for (std::int32_t i = 0; i < shown.width; ++i, p += 3) {
      const ReducedCell& cell = cells[first + i];
      if (cell.nodeShare == 0.0f) continue;  // nothing in it moves
      const std::uint32_t colour =
          PhasedPotentialColour(cell.potential, cell.brightness, phases[first + i], frame);
      // A full share has no fixed part to add, so the colour's bytes are stored directly, without
      // float arithmetic.
      if (cell.nodeShare == 1.0f) {
        p[2] = static_cast<unsigned char>(colour);
        p[1] = static_cast<unsigned char>(colour >> 8);
        p[0] = static_cast<unsigned char>(colour >> 16);
      } else {
        p[2] = mix(cell.fixed[0], cell.nodeShare, colour & 0xFF);
        p[1] = mix(cell.fixed[1], cell.nodeShare, colour >> 8 & 0xFF);
        p[0] = mix(cell.fixed[2], cell.nodeShare, colour >> 16 & 0xFF);
      }
    }
  }
}
