// Image surfaces: lifetime, pixel access over the bottom-up store, copies.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "image/image_surface.h"
#include "image/view_images.h"
#include "tests/unit/image_helpers.h"

namespace {

TEST(ImageSurfaceCreate, HoldsAZeroedBitmapUntilDestroyed) {
  OwnedSurface owned;
  ImageSurface& s = owned.surface;
  EXPECT_FALSE(HoldsBitmap(s));
  // All ones cannot be mistaken for a pixel, because colours read from a bitmap have a zero high
  // byte.
  EXPECT_EQ(ReadPixel(s, 0, 0), 0xFFFFFFFFu);

  ASSERT_TRUE(CreateSurface(s, 5, 3));
  EXPECT_TRUE(HoldsBitmap(s));
  EXPECT_EQ(s.width, 5);
  EXPECT_EQ(s.height, 3);
  // Five pixels take 15 bytes, rounded up to 16.
  EXPECT_EQ(s.stride, 16);
  // Three rows of 16 bytes make 48, so the padding must be zeroed too.
  EXPECT_EQ(StoredBytes(s), std::vector<unsigned char>(48, 0));

  DestroySurface(s);
  EXPECT_FALSE(HoldsBitmap(s));
  EXPECT_EQ(s.width, 0);
  EXPECT_EQ(s.height, 0);
  EXPECT_EQ(s.bits, nullptr);
  EXPECT_EQ(s.platform, nullptr);
  DestroySurface(s);  // an empty surface may be destroyed again
  EXPECT_FALSE(HoldsBitmap(s));

  ASSERT_TRUE(CreateSurface(s, 1, 1));  // and created anew
  EXPECT_EQ(s.stride, 4);
}

// A row is three bytes a pixel, rounded up to a multiple of four: width 3 needs 9 bytes and gets
// 12, width 4 fills 12 exactly, and width 201 needs 603 and gets 604.
TEST(ImageSurfaceCreate, RowsArePaddedToFourBytes) {
  const struct {
    std::int32_t width;
    std::int32_t stride;
  } cases[] = {{1, 4}, {2, 8}, {3, 12}, {4, 12}, {5, 16}, {200, 600}, {201, 604}};
  for (const auto& c : cases) {
    OwnedSurface owned;
    ASSERT_TRUE(CreateSurface(owned.surface, c.width, 2)) << c.width;
    EXPECT_EQ(owned.surface.stride, c.stride) << c.width;
  }
}

TEST(ImageSurfaceCreate, RefusesASecondCreateOnAHeldSurface) {
  OwnedSurface owned;
  ImageSurface& s = owned.surface;
  ASSERT_TRUE(CreateSurface(s, 2, 2));
  WritePixel(s, 1, 1, 0x123456);
  // This copy shares the pointers and is used just for comparison; owned remains the one that
  // releases the bitmap.
  const ImageSurface before = s;
  EXPECT_FALSE(CreateSurface(s, 7, 9));
  EXPECT_EQ(s.width, 2);
  EXPECT_EQ(s.height, 2);
  // Unchanged pointers show that the bitmap was not replaced by a new one of the same size.
  EXPECT_EQ(s.bits, before.bits);
  EXPECT_EQ(s.platform, before.platform);
  EXPECT_EQ(ReadPixel(s, 1, 1), 0x123456u);
}

// The sizes are picked to defeat simple checks. -5 x -5 has a positive product, 46341 x 46341
// overflows a signed 32-bit pixel count, a width of INT32_MAX overflows once tripled, and 1 x
// INT32_MAX overflows when multiplied by its stride of 4.
TEST(ImageSurfaceCreate, RefusesEmptyNegativeAndHugeSizes) {
  const struct {
    std::int32_t width;
    std::int32_t height;
  } cases[] = {
      {0, 0},      {0, 5},          {5, 0},          {-1, 5},         {5, -1},
      {-5, -5},    {INT32_MIN, 1},  {1, INT32_MIN},  {46341, 46341},  {60000, 60000},
      {INT32_MAX, 1}, {1, INT32_MAX}, {INT32_MAX, INT32_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    OwnedSurface owned;
    EXPECT_FALSE(CreateSurface(owned.surface, c.width, c.height));
    EXPECT_FALSE(HoldsBitmap(owned.surface));
    EXPECT_EQ(owned.surface.width, 0);
    EXPECT_EQ(owned.surface.height, 0);
    EXPECT_EQ(owned.surface.platform, nullptr);
  }
}

TEST(ImageSurfacePixels, ChannelOrderAndBottomUpRows) {
  OwnedSurface owned;
  ImageSurface& s = owned.surface;
  ASSERT_TRUE(CreateSurface(s, 3, 2));  // stride 12: three padding bytes a row
  WritePixel(s, 0, 0, 0x00112233);      // top-left: the second stored row
  WritePixel(s, 2, 1, 0x00A1B2C3);      // bottom-right: the first stored row
  // The high colour byte is stored first, so 0x00112233 becomes 11 22 33, and the row for y = 1
  // comes before the one for y = 0.
  const std::vector<unsigned char> expected = {
      0, 0, 0, 0, 0, 0, 0xA1, 0xB2, 0xC3, 0, 0, 0,  // y = 1
      0x11, 0x22, 0x33, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // y = 0
  };
  EXPECT_EQ(StoredBytes(s), expected);
  EXPECT_EQ(ReadPixel(s, 0, 0), 0x00112233u);
  EXPECT_EQ(ReadPixel(s, 2, 1), 0x00A1B2C3u);

  // Read goes through the same layout: B G R bytes give 0x00BBGGRR.
  s.bits[3] = 0x01;
  s.bits[4] = 0x02;
  s.bits[5] = 0x03;
  // Bytes 3 to 5 of the first stored row belong to x = 1, y = 1.
  EXPECT_EQ(ReadPixel(s, 1, 1), 0x00010203u);
}

TEST(ImageSurfacePixels, RoundTripsEveryPixelAndDropsTheHighByte) {
  OwnedSurface owned;
  ImageSurface& s = owned.surface;
  ASSERT_TRUE(CreateSurface(s, 7, 5));
  // Each channel stays within a byte over 7 x 5 pixels, with maxima of 223, 206 and 27, so nothing
  // carries into its neighbour. At (2, 1) the value is 0xFF4B3505, which must read back as
  // 0x004B3505.
  auto colourAt = [](std::int32_t x, std::int32_t y) {
    return static_cast<std::uint32_t>(0xFF000000u | (x * 37 + 1) << 16 | (y * 51 + 2) << 8 | (x * y + 3));
  };
  for (std::int32_t y = 0; y < 5; ++y) {
    for (std::int32_t x = 0; x < 7; ++x) WritePixel(s, x, y, colourAt(x, y));
  }
  // Reading starts after all the writes, so a write that spilled into a neighbouring pixel would
  // be noticed.
  for (std::int32_t y = 0; y < 5; ++y) {
    for (std::int32_t x = 0; x < 7; ++x) {
      EXPECT_EQ(ReadPixel(s, x, y), colourAt(x, y) & 0x00FFFFFFu) << x << ", " << y;
    }
  }
  // Padding (stride 24, 21 bytes of pixels) is never written.
  for (std::int32_t row = 0; row < 5; ++row) {
    for (std::int32_t i = 21; i < 24; ++i) EXPECT_EQ(s.bits[row * s.stride + i], 0) << row << ", " << i;
  }
}

TEST(ImageSurfacePixels, OutsideReadsAllOnesAndWritesNothing) {
  OwnedSurface owned;
  ImageSurface& s = owned.surface;
  // Four pixels fill the 12-byte stride with no padding, so an unchecked write at x = 4 would land
  // in another row's pixels and show in the byte comparison.
  ASSERT_TRUE(CreateSurface(s, 4, 3));
  FillSurface(s, 0x00404040);
  const std::vector<unsigned char> before = StoredBytes(s);
  // The list holds the positions just past each edge and corner, then the extreme values, where
  // computing an offset before checking the range could overflow.
  const struct {
    std::int32_t x;
    std::int32_t y;
  } outside[] = {{-1, 0}, {4, 0}, {0, -1}, {0, 3}, {-1, -1}, {4, 3}, {3, -1}, {-1, 2},
                 {4, 2},  {3, 3}, {INT32_MIN, 0}, {0, INT32_MIN}, {INT32_MAX, 0}, {0, INT32_MAX}};
  for (const auto& p : outside) {
    EXPECT_EQ(ReadPixel(s, p.x, p.y), 0xFFFFFFFFu) << p.x << ", " << p.y;
    WritePixel(s, p.x, p.y, 0x00ABCDEF);
  }
  EXPECT_EQ(StoredBytes(s), before);
  // The corners themselves are inside.
  EXPECT_EQ(ReadPixel(s, 0, 0), 0x00404040u);
  EXPECT_EQ(ReadPixel(s, 3, 2), 0x00404040u);

  // With no bitmap, even (0, 0) is outside.
  OwnedSurface empty;
  WritePixel(empty.surface, 0, 0, 0x00ABCDEF);
  EXPECT_FALSE(HoldsBitmap(empty.surface));
  EXPECT_EQ(ReadPixel(empty.surface, 0, 0), 0xFFFFFFFFu);
}

// Encodes the position in the colour, so a misplaced pixel tells where it came from: (2, 1) gives
// 0x000C1530. Coordinates must stay small enough for 10 + x and 20 + y to fit in a byte.
std::uint32_t Pattern(std::int32_t x, std::int32_t y) {
  return static_cast<std::uint32_t>(0x010000 * (10 + x) + 0x000100 * (20 + y) + 0x30);
}

void FillPattern(ImageSurface& s) {
  for (std::int32_t y = 0; y < s.height; ++y) {
    for (std::int32_t x = 0; x < s.width; ++x) WritePixel(s, x, y, Pattern(x, y));
  }
}

TEST(ImageSurfaceCopy, WholeSourceToTheTopLeftClippedToTheTarget) {
  // The pairs cover equal sizes, a source larger both ways, one smaller both ways, one wider but
  // shorter, and a single pixel.
  const struct {
    std::int32_t sourceWidth, sourceHeight, targetWidth, targetHeight;
  } cases[] = {{5, 4, 5, 4}, {6, 5, 3, 2}, {2, 3, 5, 4}, {6, 2, 3, 4}, {1, 1, 3, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sourceWidth << " x " << c.sourceHeight << " into "
                                    << c.targetWidth << " x " << c.targetHeight);
    OwnedSurface source, target;
    ASSERT_TRUE(CreateSurface(source.surface, c.sourceWidth, c.sourceHeight));
    ASSERT_TRUE(CreateSurface(target.surface, c.targetWidth, c.targetHeight));
    FillPattern(source.surface);
    // A colour Pattern never yields, as its low byte is always 0x30, marks the pixels the copy
    // must leave alone.
    FillSurface(target.surface, 0x00777777);
    CopySurface(source.surface, target.surface);
    for (std::int32_t y = 0; y < c.targetHeight; ++y) {
      for (std::int32_t x = 0; x < c.targetWidth; ++x) {
        // For 6 x 2 into 3 x 4, rows 0 and 1 take the pattern and rows 2 and 3 keep the fill.
        // Since rows are stored bottom-up, a copy that lined up the starts of the two stores would
        // match the bottom rows instead and fail here.
        const bool covered = x < c.sourceWidth && y < c.sourceHeight;
        EXPECT_EQ(ReadPixel(target.surface, x, y), covered ? Pattern(x, y) : 0x00777777u)
            << x << ", " << y;
      }
    }
    for (std::int32_t y = 0; y < c.sourceHeight; ++y) {  // the source is untouched
      for (std::int32_t x = 0; x < c.sourceWidth; ++x) EXPECT_EQ(ReadPixel(source.surface, x, y), Pattern(x, y));
    }
  }
}

TEST(ImageSurfaceCopy, EmptySourceOrTargetChangesNothing) {
  OwnedSurface held, empty;
  ASSERT_TRUE(CreateSurface(held.surface, 3, 2));
  FillSurface(held.surface, 0x00123456);
  const std::vector<unsigned char> before = StoredBytes(held.surface);
  CopySurface(empty.surface, held.surface);
  EXPECT_EQ(StoredBytes(held.surface), before);
  CopySurface(held.surface, empty.surface);
  EXPECT_FALSE(HoldsBitmap(empty.surface));
  EXPECT_EQ(StoredBytes(held.surface), before);
}

TEST(ViewImages, BothBecomeCopiesOfThePictureWhateverTheyHeldBefore) {
  OwnedSurface picture;
  ASSERT_TRUE(CreateSurface(picture.surface, 3, 2));
  FillPattern(picture.surface);
  // The views are globals shared with other tests, and this create succeeds only if the left one
  // is empty on entry. Its 5 x 5 size differs from the picture's, so the old bitmap cannot simply
  // be reused.
  ASSERT_TRUE(CreateSurface(g_leftImage, 5, 5));
  FillSurface(g_leftImage, 0x00777777);  // the right view starts empty

  EXPECT_TRUE(CopyIntoBothViews(picture.surface));
  for (const ImageSurface* view : {&g_leftImage, &g_rightImage}) {
    EXPECT_EQ(view->width, 3);
    EXPECT_EQ(view->height, 2);
    EXPECT_EQ(StoredBytes(*view), StoredBytes(picture.surface));
  }
  // Equal contents in separate stores: drawing into one view must not alter the other.
  EXPECT_NE(g_leftImage.bits, g_rightImage.bits);

  // A picture no view can be made for: both old views are gone all the same.
  OwnedSurface empty;
  // This failing call also empties both globals, so the test needs no cleanup of its own.
  EXPECT_FALSE(CopyIntoBothViews(empty.surface));
  EXPECT_FALSE(HoldsBitmap(g_leftImage));
  EXPECT_FALSE(HoldsBitmap(g_rightImage));
}

}  // namespace
