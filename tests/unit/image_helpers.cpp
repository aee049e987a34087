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

std::string TempPicturePath(const std::string& name) {
  return ::testing::TempDir() + "vellumox_image_" + name;
}
