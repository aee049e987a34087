// The Windows-only surface operations: taking over a LoadImageA bitmap and
// drawing into a device context, checked through GDI itself.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "image/surface_win.h"
#include "res/sample_bitmap.h"
#include "tests/support/picture_files.h"
#include "tests/unit/image_helpers.h"

namespace {

// The way the program loads its sample: an 8-bit DIB section.
HBITMAP LoadDibSection(const std::string& name, const PictureBytes& bmp) {
  // Goes through a temporary file because LoadImageA is given a path here. Returns null if writing
  // or loading fails; otherwise the caller owns the bitmap until TakeOverBitmap succeeds.
  const std::string path = TempPicturePath(name);
  if (!WritePictureFile(path, bmp)) return nullptr;
  // LR_CREATEDIBSECTION keeps the file's own pixel format and palette instead of converting to the
  // display's.
  HANDLE bitmap = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
  std::remove(path.c_str());
  return static_cast<HBITMAP>(bitmap);
}

TEST(ImageWindows, TakeOverBitmapKeepsPaletteColoursAndDeletesTheBitmap) {
  const PalettedPicture picture = {
      3, 2, {0x00C08040, 0x000004FF, 0x00FF1900, 0x00FFFFFF, 0x00000000, 0x00123456}, {5, 1, 0, 3, 4, 2}};
  HBITMAP bitmap = LoadDibSection("takeover.bmp", PalettedBmp(picture));
  ASSERT_NE(bitmap, nullptr);
  DIBSECTION section{};
  // GetObjectA returns the full DIBSECTION size for a DIB section alone; for a device-dependent
  // bitmap it would return the smaller BITMAP size.
  ASSERT_EQ(GetObjectA(bitmap, sizeof section, &section), static_cast<int>(sizeof section));
  // Makes sure the pixels really are palette indices, so that the colours below prove a lookup
  // took place.
  EXPECT_EQ(section.dsBm.bmBitsPixel, 8);

  OwnedSurface owned;
  ASSERT_TRUE(TakeOverBitmap(owned.surface, bitmap));
  EXPECT_EQ(GetObjectType(bitmap), 0u);  // deleted
  ASSERT_EQ(owned.surface.width, 3);
  ASSERT_EQ(owned.surface.height, 2);
  for (std::int32_t y = 0; y < 2; ++y) {
    for (std::int32_t x = 0; x < 3; ++x) {
      // Indices run row by row from the top: (2, 1) is entry 5, which holds index 2, colour
      // 0x00FF1900.
      EXPECT_EQ(ReadPixel(owned.surface, x, y), picture.palette[picture.indices[y * 3 + x]]) << x << ", " << y;
    }
  }
}

TEST(ImageWindows, TakeOverTheSampleGivesItsFourColours) {
  HBITMAP bitmap = LoadDibSection("sample.bmp", PictureBytes(g_sampleBitmap, g_sampleBitmap + g_sampleBitmapSize));
  ASSERT_NE(bitmap, nullptr);
  OwnedSurface owned;
  ASSERT_TRUE(TakeOverBitmap(owned.surface, bitmap));
  ExpectSampleColours(owned.surface);
}

TEST(ImageWindows, TakeOverNothingFails) {
  OwnedSurface owned;
  EXPECT_FALSE(TakeOverBitmap(owned.surface, nullptr));
  EXPECT_FALSE(HoldsBitmap(owned.surface));
}

// A 32-bit memory DC standing in for the window's, filled with one colour.
struct Canvas {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ replaced = nullptr;
  Canvas(int width, int height, COLORREF fill) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows run top-down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    dc = CreateCompatibleDC(nullptr);
    // The DC's original bitmap is remembered, because it has to be put back before the DC and the
    // new bitmap are deleted.
    replaced = SelectObject(dc, bitmap);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) SetPixel(dc, x, y, fill);
    }
  }
  ~Canvas() {
    // The order matters: GDI does not delete a bitmap that is still selected into a DC.
    SelectObject(dc, replaced);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
};

TEST(ImageWindows, DrawSurfaceCopiesOneToOneAtX) {
  OwnedSurface owned;
  ImageSurface& s = owned.surface;
  ASSERT_TRUE(CreateSurface(s, 3, 2));
  for (std::int32_t y = 0; y < 2; ++y) {
    // Gives each pixel its own colour, for example 0x00182430 at (2, 1), so shifted or flipped
    // rows show.
    for (std::int32_t x = 0; x < 3; ++x) WritePixel(s, x, y, 0x00102030u + 0x040000u * x + 0x000400u * y);
  }
  constexpr COLORREF kFill = 0x00777777;
  Canvas canvas(10, 4, kFill);
  ASSERT_NE(canvas.bitmap, nullptr);
  DrawSurface(s, canvas.dc, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 10; ++x) {
      // The 3 x 2 surface drawn at 4 covers columns 4 to 6 of rows 0 and 1. COLORREF has the same
      // 0x00BBGGRR layout as ReadPixel, so the values compare directly.
      const bool covered = x >= 4 && x < 7 && y < 2;
      EXPECT_EQ(GetPixel(canvas.dc, x, y), covered ? ReadPixel(s, x - 4, y) : kFill) << x << ", " << y;
    }
  }

  // Pixels written after a draw show in the next one.
  WritePixel(s, 0, 1, 0x00ABCDEF);
  // The new pixel lands where the first draw left the fill colour, so the check below cannot pass
  // on old contents.
  DrawSurface(s, canvas.dc, 0);
  EXPECT_EQ(GetPixel(canvas.dc, 0, 1), 0x00ABCDEFu);

  OwnedSurface empty;
  DrawSurface(empty.surface, canvas.dc, 0);  // draws nothing
  EXPECT_EQ(GetPixel(canvas.dc, 0, 1), 0x00ABCDEFu);
}

}  // namespace
#endif
