/*
 * Checks how two equal views of a picture and a status strip are fitted into a limited room, and
 * how a client point is led back to a picture pixel. Sizes go through FitViews and the layout is
 * compared with worked-out numbers; the last test hands such layouts on to ProbePoint. The views
 * stand side by side, so the right one begins at client column viewWidth.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "display/view_layout.h"

namespace {

// A 1280 x 1024 screen less the frame of the main window.
constexpr std::int32_t kRoomWidth = 1274, kRoomHeight = 977;

// Small pictures grow by the whole quotient of 200 and their longer side: 200 / 8 = 25 for 8 x 6.
// Large ones shrink in proportion to a view of at most 1274 / 2 = 637 by 977 - 28 = 949, rounded
// down but not below 1: 1500 * 637 / 2000 = 477, while 3 * 637 / 20000 would give 0.
TEST(DisplayViewLayout, OwnSizeEnlargementAndReduction) {
  const struct {
    const char* what;
    // textWidth is the least client width: two views of 160 need only 320, so the client takes
    // 330.
    std::int32_t width, height, textWidth;
    std::int32_t viewWidth, viewHeight, clientWidth;
  } cases[] = {
      {"the sample", 200, 200, 330, 200, 200, 400},
      {"wide enough for its texts", 170, 60, 330, 170, 60, 340},
      {"a strip just too narrow", 160, 60, 330, 160, 60, 330},  // 200 / 160 rounds down to 1
      {"40 x 10 at x 5", 40, 10, 330, 200, 50, 400},
      {"8 x 6 at x 25", 8, 6, 330, 200, 150, 400},
      {"1 x 1 at x 200", 1, 1, 330, 200, 200, 400},
      {"a tall sliver at x 2", 3, 100, 330, 6, 200, 330},
      {"exactly the room", 637, 949, 330, 637, 949, 1274},
      {"2000 x 1500, the width limits", 2000, 1500, 330, 637, 477, 1274},
      {"1000 x 3000, the height limits", 1000, 3000, 330, 316, 949, 632},
      {"a reduced thread of a picture", 20000, 3, 330, 637, 1, 1274},
      {"no picture", 0, 0, 330, 0, 0, 330},
  };
  for (const auto& c : cases) {
    const ViewLayout layout = FitViews(c.width, c.height, c.textWidth, kRoomWidth, kRoomHeight);
    EXPECT_EQ(layout.viewWidth, c.viewWidth) << c.what;
    EXPECT_EQ(layout.viewHeight, c.viewHeight) << c.what;
    EXPECT_EQ(layout.clientWidth, c.clientWidth) << c.what;
    EXPECT_EQ(layout.clientHeight, c.viewHeight + STATUS_STRIP_HEIGHT) << c.what;
    EXPECT_LE(layout.clientWidth, kRoomWidth) << c.what;
    EXPECT_LE(layout.clientHeight, kRoomHeight) << c.what;
  }
}

TEST(DisplayViewLayout, EnlargementNeverLeavesTheRoom) {
  // The texts ask for 330, but the room's width of 300 has the last word.
  const ViewLayout layout = FitViews(10, 10, 330, 300, 100);
  EXPECT_EQ(layout.viewWidth, 70);  // x 7: 72 + 28 rows would not fit
  EXPECT_EQ(layout.viewHeight, 70);
  EXPECT_EQ(layout.clientWidth, 300);
}

// Views that fill the room exactly still fit: the factor is taken, not the
// next smaller one.
TEST(DisplayViewLayout, EnlargementThatFillsTheRoomExactly) {
  // Here the room sets the factor, not the quotient of 200. In the odd room each view may have 127
  // / 2 = 63 columns, and 63 / 7 = 9.
  const struct {
    const char* what;
    std::int32_t width, height, maxClientWidth, maxClientHeight, zoom;
  } cases[] = {
      {"both sides", 10, 5, 2 * 60, 30 + STATUS_STRIP_HEIGHT, 6},
      {"the width, height to spare", 10, 5, 2 * 60, 100, 6},
      {"the height, width to spare", 10, 5, 300, 30 + STATUS_STRIP_HEIGHT, 6},
      {"an odd room width", 7, 7, 2 * 63 + 1, 300, 9},
  };
  for (const auto& c : cases) {
    const ViewLayout layout = FitViews(c.width, c.height, 330, c.maxClientWidth, c.maxClientHeight);
    EXPECT_EQ(layout.viewWidth, c.width * c.zoom) << c.what;
    EXPECT_EQ(layout.viewHeight, c.height * c.zoom) << c.what;
    EXPECT_LE(2 * layout.viewWidth, c.maxClientWidth) << c.what;
    EXPECT_LE(layout.clientHeight, c.maxClientHeight) << c.what;
  }
}

// Every client point of a view names the picture pixel that the drawn
// view shows there, in the probe's coordinates.
TEST(DisplayViewLayout, ProbePointAtEveryScale) {
  for (const auto& [width, height] : {std::pair{40, 10}, std::pair{200, 200}, std::pair{2000, 1500}}) {
    const ViewLayout layout = FitViews(width, height, 330, kRoomWidth, kRoomHeight);
    for (std::int32_t y = 0; y < layout.viewHeight; y += 7) {
      for (std::int32_t x = 0; x < 2 * layout.viewWidth; x += 3) {
        std::int32_t px, py;
        ProbePoint(layout, x, y, &px, &py);
        const bool right = x >= layout.viewWidth;
        const std::int32_t column = right ? x - layout.viewWidth : x;
        // In the right view px runs on after the left picture's columns, so the offset is the
        // picture width, not the view width.
        const std::int32_t pictureX = right ? px - width : px;
        ASSERT_GE(pictureX, 0) << x << "," << y;
        ASSERT_LT(pictureX, width) << x << "," << y;
        ASSERT_GE(py, 0);
        ASSERT_LT(py, height);
        // The shown pixel's footprint (at least the one pixel it enlarges)
        // holds the named pixel.
        const auto holds = [](std::int64_t shown, std::int64_t size, std::int64_t viewSize, std::int64_t named) {
          // With 2000 columns shown in 637, shown column 1 covers 3 to 5: 2000 / 637 = 3 and 4000
          // / 637 = 6, the end excluded.
          const std::int64_t start = shown * size / viewSize;
          return start <= named && named < std::max(start + 1, (shown + 1) * size / viewSize);
        };
        EXPECT_TRUE(holds(column, width, layout.viewWidth, pictureX)) << x << "," << y;
        EXPECT_TRUE(holds(y, height, layout.viewHeight, py)) << x << "," << y;
      }
    }
  }
  const ViewLayout tiny = FitViews(40, 10, 330, kRoomWidth, kRoomHeight);  // x 5
  std::int32_t px, py;
  ProbePoint(tiny, 4, 4, &px, &py);
  EXPECT_EQ(px, 0);
  EXPECT_EQ(py, 0);
  ProbePoint(tiny, 200 + 199, 49, &px, &py);
  EXPECT_EQ(px, 40 + 39);
  EXPECT_EQ(py, 9);
  // One step left of the views, the first row of the strip, one step right of both views, and
  // above them.
  for (const auto& [x, y] : {std::pair{-1, 0}, std::pair{0, 50}, std::pair{400, 0}, std::pair{399, -3}}) {
    ProbePoint(tiny, x, y, &px, &py);
    EXPECT_EQ(px, -1) << x << "," << y;
    EXPECT_EQ(py, -1) << x << "," << y;
  }
}

}  // namespace
