#include "tests/e2e/fixtures.h"

#include <windows.h>

#include <cstdio>

#include "tests/e2e/picture_files.h"

namespace {

const std::uint32_t kBlack = Rgb(0, 0, 0), kWhite = Rgb(255, 255, 255);
const std::uint32_t kRed = Rgb(255, 4, 0), kBlue = Rgb(0, 25, 255);

// `rows` parallel rows of `squares` conducting squares between a red and a
// blue terminal column. Each row is squares + 1 unit resistances in series,
// so R = (squares + 1) / rows.
Raster Strip(int width, int height, int top, int rows, int left, int squares,
             std::uint32_t conductor) {
  Raster raster = MakeRaster(width, height, kBlack);
  FillRect(raster, left, top, left + 1, top + rows, kRed);
  FillRect(raster, left + 1, top, left + 1 + squares, top + rows, conductor);
  FillRect(raster, left + 1 + squares, top, left + 2 + squares, top + rows, kBlue);
  return raster;
}

std::string FullPath(const std::string& path) {
  char full[MAX_PATH] = {0};
  GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
  return full;
}

}  // namespace

bool WriteFixtures(const std::string& folder, Fixtures* fixtures, std::string* error) {
  const std::string dir = FullPath(folder);
  CreateDirectoryA(dir.c_str(), nullptr);
  fixtures->stripPng = dir + "\\strip.png";
  fixtures->stripGif = dir + "\\strip.gif";
  fixtures->stripBmp = dir + "\\strip-paletted.bmp";
  fixtures->separatePng = dir + "\\separate.png";
  fixtures->noConductor = dir + "\\no-conductor.png";
  fixtures->notAPicture = dir + "\\not-a-picture.png";

  const Raster strip = Strip(160, 60, 20, 20, 10, 59, kWhite);
  // Grey squares: the brightness shading of the map shows in the pixels.
  const Raster gif = Strip(120, 50, 10, 25, 5, 101, Rgb(200, 200, 200));
  const Raster bmp = Strip(100, 80, 10, 60, 10, 29, kWhite);
  Raster separate = strip;
  FillRect(separate, kSeparateX - 5, kSeparateY - 5, kSeparateX + 5, kSeparateY + 5, kWhite);
  fixtures->noConductorRaster = MakeRaster(120, 60, kBlack);
  FillRect(fixtures->noConductorRaster, 10, 10, 30, 50, kRed);
  FillRect(fixtures->noConductorRaster, 90, 10, 110, 50, kBlue);

  bool ok = WritePng(strip, fixtures->stripPng) && WriteGif(gif, fixtures->stripGif) &&
            WritePalettedBmp(bmp, fixtures->stripBmp) &&
            WritePng(separate, fixtures->separatePng) &&
            WritePng(fixtures->noConductorRaster, fixtures->noConductor);
  if (ok) {
    FILE* text = std::fopen(fixtures->notAPicture.c_str(), "wb");
    ok = text != nullptr && std::fputs("This is a text file, not a picture.\n", text) >= 0;
    if (text != nullptr) ok = std::fclose(text) == 0 && ok;
  }
  if (!ok) *error = "cannot write the fixtures into " + dir;
  return ok;
}
