// The size a picture file declares, read before anything is decoded.
#include <gtest/gtest.h>

#include <string>

#include "image/picture_header.h"
#include "tests/support/picture_files.h"
#include "tests/unit/image_helpers.h"

namespace {

// Two pixels in one row: width and height differ, so swapping them would show.
const PalettedPicture kTiny = {2, 1, {0x000000, 0xFFFFFF}, {0, 1}};

TEST(PictureHeader, ReadsTheDeclaredSizeOfEveryFormat) {
  PictureBytes hugePng = PalettedPng(kTiny);
  ClaimPngSize(hugePng, 46341, 46341);
  PictureBytes hugeBmp = PalettedBmp(kTiny);
  ClaimBmpSize(hugeBmp, 60000, 60000);
  PictureBytes topDownBmp = PalettedBmp(kTiny);
  // A negative BMP height marks rows stored top-down; the size reported for it must be the
  // positive 9.
  ClaimBmpSize(topDownBmp, 7, -9);
  const PictureBytes tinyPng = PalettedPng(kTiny);
  const std::string text = "not a picture";
  // The 20-byte cut in the last row ends after the PNG width, at offsets 16 to 19, and before the
  // height, so half a size must count as unknown.
  const struct {
    const char* name;
    PictureBytes bytes;
    bool known;
    long long width, height;
  } cases[] = {
      {"tiny.png", tinyPng, true, 2, 1},
      {"huge.png", hugePng, true, 46341, 46341},
      {"tiny.gif", PalettedGif(kTiny, -1), true, 2, 1},
      {"tiny.bmp", PalettedBmp(kTiny), true, 2, 1},
      {"huge.bmp", hugeBmp, true, 60000, 60000},
      {"topdown.bmp", topDownBmp, true, 7, 9},
      {"text.png", PictureBytes(text.begin(), text.end()), false, 0, 0},
      {"empty.png", PictureBytes(), false, 0, 0},
      {"cut.png", PictureBytes(tinyPng.begin(), tinyPng.begin() + 20), false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = TempPicturePath(c.name);
    ASSERT_TRUE(WritePictureFile(path, c.bytes));
    // Neither -1 is an expected size, so an output that was never written fails the comparison.
    long long width = -1, height = -1;
    ASSERT_EQ(ReadPictureSize(path.c_str(), &width, &height), c.known);
    // After a failed read the outputs are not examined, so this test promises nothing about their
    // values.
    if (c.known) {
      EXPECT_EQ(width, c.width);
      EXPECT_EQ(height, c.height);
    }
  }
  long long width = 0, height = 0;
  EXPECT_FALSE(ReadPictureSize(TempPicturePath("missing.png").c_str(), &width, &height));
}

}  // namespace
