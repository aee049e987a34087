// How large the two views are shown and where the cursor points in the
// picture: the picture's own size where it fits, a whole enlargement for tiny
// pictures, a reduction for pictures larger than the screen.
#pragma once
#include <cstdint>

// Height of the status strip below the views.
constexpr std::int32_t STATUS_STRIP_HEIGHT = 28;
// A tiny picture is enlarged by the largest whole factor that keeps a view
// within this square.
constexpr std::int32_t ENLARGED_VIEW_LIMIT = 200;

struct ViewLayout {
  std::int32_t pictureWidth = 0;
  std::int32_t pictureHeight = 0;
  std::int32_t viewWidth = 0;  // one view as shown
  std::int32_t viewHeight = 0;
  std::int32_t clientWidth = 0;  // both views side by side, or the status text if wider
  std::int32_t clientHeight = 0;
};

// The layout of a width x height picture whose status texts need
// `textWidth` pixels, in a client area of at most maxClientWidth x
// maxClientHeight.
ViewLayout FitViews(std::int32_t width, std::int32_t height, std::int32_t textWidth,
                    std::int32_t maxClientWidth, std::int32_t maxClientHeight);

inline bool IsReduced(const ViewLayout& layout) {
  return layout.viewWidth < layout.pictureWidth || layout.viewHeight < layout.pictureHeight;
}

// The point of the probe for client point (x, y): the picture pixel under
// the middle of the shown pixel, in the left half's coordinates (0 .. width
// - 1) or the right half's (width .. 2 width - 1); (-1, -1) outside both
// views.
void ProbePoint(const ViewLayout& layout, std::int32_t x, std::int32_t y, std::int32_t* probeX,
                std::int32_t* probeY);
