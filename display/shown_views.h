// What the window shows of the two view images. Where the layout shows them
// whole (1:1 or enlarged) the images themselves are drawn; where it
// reduces them, their reduced copies, while the images keep the
// full-resolution maps.
#pragma once
#include <vector>

#include "display/potential_animation.h"
#include "display/view_layout.h"
#include "display/view_reduction.h"
#include "image/image_surface.h"

struct ShownViews {
  ViewLayout layout;
  ImageSurface left;   // reduced copies; empty unless the layout reduces
  ImageSurface right;
  // Per node when whole, per cell when reduced: what the frames need of
  // each painted potential.
  std::vector<PotentialPhases> phases;
  std::vector<ReducedCell> cells;
};

extern ShownViews g_shownViews;

// A new picture in both view images, fitted by `layout`; no results yet.
void ShowPictures(const ViewLayout& layout);
// At the hand-over, after the current-density map was painted: the reduced
// map and what the animation frames need.
void ShowResults();
// One frame of the potential animation for g_animTime, into g_rightImage
// or, when reduced, into the reduced copy only.
void AnimateShownViews();
// One tick: the frame for g_animTime, then the clock one step (0.01) on.
void AdvanceAnimation();
// The hand-over of a published result: the current-density map, both
// views, the resistance text and, at once, the first frame, so the
// potential view never shows the bare picture until the next tick.
void PresentResults();
