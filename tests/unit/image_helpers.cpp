#include "tests/unit/image_helpers.h"

#include <gtest/gtest.h>

std::vector<unsigned char> StoredBytes(const ImageSurface& surface) {
  if (surface.bits == nullptr) return {};
  return std::vector<unsigned char>(surface.bits,
                                    surface.bits + static_cast<std::size_t>(surface.height) * surface.stride);
}

void FillSurface(ImageSurface& surface, std::uint32_t colour) {
  for (std::int32_t y = 0; y < surface.height; ++y) {
    for (std::int32_t x = 0; x < surface.width; ++x) WritePixel(surface, x, y, colour);
  }
}

// Named after the running test too: ctest runs the tests as processes of
// their own side by side, and two that wrote the same name raced.
std::string TempPicturePath(const std::string& name) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string owner = test != nullptr ? std::string(test->test_suite_name()) + "." + test->name() + "_" : "";
  for (char& c : owner) {
    if (c == '/') c = '-';  // parameterised tests' names
  }
  return ::testing::TempDir() + "vellumox_image_" + owner + name;
}

void ExpectSampleColours(const ImageSurface& surface) {
  ASSERT_EQ(surface.width, 200);
  ASSERT_EQ(surface.height, 200);
  int black = 0, white = 0, red = 0, blue = 0, other = 0;
  for (std::int32_t y = 0; y < 200; ++y) {
    for (std::int32_t x = 0; x < 200; ++x) {
      switch (ReadPixel(surface, x, y)) {  // 0x00BBGGRR
        case 0x000000: ++black; break;
        case 0xFFFFFF: ++white; break;
        case 0x0004FF: ++red; break;
        case 0xFF1900: ++blue; break;
        default: ++other;
      }
    }
  }
  // The four counts add up to 40000, exactly 200 x 200, which leaves none for other.
  EXPECT_EQ(black, 35285);
  EXPECT_EQ(white, 4578);
  EXPECT_EQ(red, 72);
  EXPECT_EQ(blue, 65);
  EXPECT_EQ(other, 0);
}
