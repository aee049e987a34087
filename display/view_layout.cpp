/*
 * Places two equally sized views of a picture side by side above a status strip and leads client
 * points back to picture pixels. FitViews chooses between the picture's own size, a whole
 * enlargement and a reduction that keeps its proportions, then sizes the client area around the
 * result. ProbePoint works purely from the sizes in that layout, so it must be given the one the
 * views are drawn with.
 */
#include "display/view_layout.h"

#include <algorithm>

ViewLayout FitViews(std::int32_t width, std::int32_t height, std::int32_t textWidth,
                    std::int32_t maxClientWidth, std::int32_t maxClientHeight) {
  ViewLayout layout;
  layout.pictureWidth = std::max<std::int32_t>(width, 0);
  layout.pictureHeight = std::max<std::int32_t>(height, 0);
  // Each view gets half the client width. The floor of 1 keeps the zoom loop and the reduction
  // working with a positive room, even in a client area lower than the strip.
  const std::int64_t roomWidth = std::max<std::int32_t>(maxClientWidth / 2, 1);
  const std::int64_t roomHeight = std::max<std::int32_t>(maxClientHeight - STATUS_STRIP_HEIGHT, 1);
  const std::int64_t w = layout.pictureWidth, h = layout.pictureHeight;
  std::int64_t viewWidth = w, viewHeight = h;
  if (w > 0 && h > 0) {
    if (w <= roomWidth && h <= roomHeight) {
      if (2 * w < textWidth) {
        // Too narrow for its texts: enlarged by a whole factor, so every
        // picture pixel stays a crisp square.
        std::int64_t zoom = std::max<std::int64_t>(
            1, std::min(ENLARGED_VIEW_LIMIT / w, ENLARGED_VIEW_LIMIT / h));
        while (zoom > 1 && (w * zoom > roomWidth || h * zoom > roomHeight)) --zoom;
        // A 30 x 20 picture gets min(200 / 30, 200 / 20) = 6 and is shown as 180 x 120, if the
        // room allows it.
        viewWidth = w * zoom;
        viewHeight = h * zoom;
      }
    } else if (w * roomHeight <= h * roomWidth) {  // the height limits
      viewHeight = roomHeight;
      // A 1000 x 4000 picture in a room of 960 x 1000 is limited by its height and becomes 250 x
      // 1000. The lower bound of 1 keeps an extremely thin picture visible.
      viewWidth = std::max<std::int64_t>(1, w * roomHeight / h);
    } else {
      viewWidth = roomWidth;
      viewHeight = std::max<std::int64_t>(1, h * roomWidth / w);
    }
  }
  layout.viewWidth = static_cast<std::int32_t>(viewWidth);
  layout.viewHeight = static_cast<std::int32_t>(viewHeight);
  layout.clientWidth = static_cast<std::int32_t>(
      std::min<std::int64_t>(std::max<std::int64_t>(2 * viewWidth, textWidth), maxClientWidth));
  layout.clientHeight = layout.viewHeight + STATUS_STRIP_HEIGHT;
  return layout;
}

void ProbePoint(const ViewLayout& layout, std::int32_t x, std::int32_t y, std::int32_t* probeX,
                std::int32_t* probeY) {
  const std::int64_t vw = layout.viewWidth, vh = layout.viewHeight;
  // The status strip and any client width beyond the two views, left by a long status text, count
  // as outside.
  if (vw <= 0 || vh <= 0 || x < 0 || y < 0 || x >= 2 * vw || y >= vh) {
    *probeX = *probeY = -1;
    return;
  }
  const bool right = x >= vw;
  // With W = 1000 and vw = 250, x = 0 gives 1 * 1000 / 500 = 2, and x = 250, the right view's
  // first column, gives 1002.
  const std::int64_t column = right ? x - vw : x;
  // The middle of shown pixel c covers picture pixel (2c + 1) W / (2 vw):
  // at a whole enlargement c / zoom, at 1:1 c itself.
  *probeX = static_cast<std::int32_t>((2 * column + 1) * layout.pictureWidth / (2 * vw) +
                                      (right ? layout.pictureWidth : 0));
  *probeY = static_cast<std::int32_t>((2 * static_cast<std::int64_t>(y) + 1) * layout.pictureHeight / (2 * vh));
}
