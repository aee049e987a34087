// Reduced copies of the view images for pictures larger than the screen:
// every shown pixel averages the picture pixels of its footprint, so a
// reduction is smooth rather than a choice of dropped pixels.
#pragma once
#include <cstdint>
#include <vector>

#include "analysis/conductor_grid.h"
#include "analysis/node_table.h"
#include "display/potential_animation.h"
#include "image/image_surface.h"

// Shown column i of a view vw wide covers picture columns
// [i W / vw, (i + 1) W / vw); rows alike.
std::int32_t FootprintStart(std::int32_t shown, std::int32_t pictureSize, std::int32_t viewSize);

// Every pixel of `target` becomes the rounded mean of its footprint in
// `source`, channel by channel.
void ReduceSurface(const ImageSurface& source, ImageSurface& target);

// One shown pixel of the reduced potential view. A frame colours one node
// per shown pixel: the one nearest the footprint's middle stands for all
// node pixels of the footprint, mixed by area with the pixels that never
// change (insulator and terminals). The cell keeps what a frame needs of
// that node, so a frame reads the cells in order and never the table.
struct ReducedCell {
  float potential;
  float brightness;
  float nodeShare;  // node pixels / all pixels of the footprint; 0: nothing moves
  float fixed[3];   // red, green and blue of the other pixels, summed / all pixels
};

// The cells of a vw x vh view of `grid`, row by row; the fixed pixels are
// read from `picture`.
std::vector<ReducedCell> PlanReducedView(const ConductorGrid& grid, const NodeRecord* nodes,
                                         const ImageSurface& picture, std::int32_t viewWidth,
                                         std::int32_t viewHeight);
// One frame into `shown` (vw x vh); phases[k] belongs to cells[k]. A cell
// wholly of node pixels shows its node's colour exactly.
void AnimateReducedView(const std::vector<ReducedCell>& cells, const PotentialPhases* phases,
                        const FramePhases& frame, ImageSurface& shown);
