/*
 * Draws the test pictures as rasters in memory and writes them in the formats the loading tests
 * need. WriteFixtures sets the paths first, then builds the rasters, then writes them in one chain
 * of && that stops at the first failure. Strip draws most of the pictures, with a resistance that
 * follows from its arguments. One raster, noConductorRaster, is also kept in the Fixtures for
 * later comparison.
 */
#include "tests/e2e/fixtures.h"

#include <windows.h>

#include <cstdio>

#include "tests/e2e/picture_files.h"

namespace {

// Rgb puts red in the lowest byte, so kRed is 0x0004FF and kBlue is 0xFF1900.
const std::uint32_t kBlack = Rgb(0, 0, 0), kWhite = Rgb(255, 255, 255);
const std::uint32_t kRed = Rgb(255, 4, 0), kBlue = Rgb(0, 25, 255);

// `rows` parallel rows of `squares` conducting squares between a red and a
// blue terminal column. Each row is squares + 1 unit resistances in series,
// so R = (squares + 1) / rows.
Raster Strip(int width, int height, int top, int rows, int left, int squares,
             std::uint32_t conductor) {
  // With left = 10, squares = 59 and rows = 20, red is column 10, the conductor columns 11 to 69
  // and blue column 70, so R = 60 / 20 = 3. FillRect does not clip, so the width must be at least
  // left + squares + 2 and the height at least top + rows.
  Raster raster = MakeRaster(width, height, kBlack);
  FillRect(raster, left, top, left + 1, top + rows, kRed);
  FillRect(raster, left + 1, top, left + 1 + squares, top + rows, conductor);
  FillRect(raster, left + 1 + squares, top, left + 2 + squares, top + rows, kBlue);
  return raster;
}

// Every grey from black to white: two shades a column, alternating by row.
Raster GreyRamp() {
  Raster raster = MakeRaster(kGreyWidth, kGreyHeight, 0);
  for (int y = 0; y < kGreyHeight; ++y) {
    for (int x = 0; x < kGreyWidth; ++x) {
      // Column 0 holds shades 0 and 1, column 127 holds 254 and 255, so 128 columns cover all 256
      // levels.
      const int shade = 2 * x + (y & 1);
      raster.pixels[static_cast<std::size_t>(y) * kGreyWidth + x] = Rgb(shade, shade, shade);
    }
  }
  return raster;
}

// Binary mode keeps each newline a single byte. An empty text skips fputs and leaves a file of
// zero bytes.
bool WriteText(const std::string& path, const char* text) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = *text == '\0' || std::fputs(text, file) >= 0;
  // fclose comes first in the expression so that the file is closed even after a failed write; its
  // result counts because buffered bytes may reach the disk only then.
  return std::fclose(file) == 0 && written;
}

std::string FullPath(const std::string& path) {
  char full[MAX_PATH] = {0};
  GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
  return full;
}

}  // namespace

bool WriteFixtures(const std::string& folder, Fixtures* fixtures, std::string* error) {
  const std::string dir = FullPath(folder);
  // The result is ignored because the call also fails when the folder already exists; a folder
  // that is really missing shows up as a failed write below.
  CreateDirectoryA(dir.c_str(), nullptr);
  fixtures->stripPng = dir + "\\strip.png";
  fixtures->shortStripPng = dir + "\\short-strip.png";
  fixtures->stripGif = dir + "\\strip.gif";
  fixtures->stripBmp = dir + "\\strip-paletted.bmp";
  fixtures->separatePng = dir + "\\separate.png";
  fixtures->noConductor = dir + "\\no-conductor.png";
  fixtures->notAPicture = dir + "\\not-a-picture.png";
  fixtures->slowPng = dir + "\\slow.png";
  fixtures->emptyPng = dir + "\\empty.png";
  fixtures->truncatedPng = dir + "\\truncated.png";
  fixtures->hugeBmp = dir + "\\huge-header.bmp";
  fixtures->hugePng = dir + "\\huge-header.png";
  fixtures->transparentGif = dir + "\\transparent.gif";
  fixtures->greyPng = dir + "\\grey.png";
  fixtures->onePixelPng = dir + "\\one-pixel.png";
  fixtures->tinyStripPng = dir + "\\tiny-40x10.png";
  fixtures->tinyBlockPng = dir + "\\tiny-8x6.png";
  fixtures->largePng = dir + "\\large-2000x1500.png";
  fixtures->tooLargePng = dir + "\\too-large.png";
  // The driver, like the program, runs with UTF-8 as its ANSI code page.
  fixtures->unicodePng = dir + "\\\u03a9\u03bc\u03ad\u03b3\u03b1-\u65e5\u672c\u8a9e.png";

  // This raster is reused for the separate, truncated and Unicode-named pictures, so a change here
  // changes those too.
  const Raster strip = Strip(160, 60, 20, 20, 10, 59, kWhite);
  // Grey squares: the brightness shading of the map shows in the pixels.
  const Raster gif = Strip(120, 50, 10, 25, 5, 101, Rgb(200, 200, 200));
  // 30 unit resistances in series over 60 rows: R = 0.5. The grey strip above has 102 over 25
  // rows, which is 4.08.
  const Raster bmp = Strip(100, 80, 10, 60, 10, 29, kWhite);
  Raster separate = strip;
  // The added square covers columns 115 to 124 and rows 25 to 34, well clear of the strip, whose
  // blue terminal is column 70.
  FillRect(separate, kSeparateX - 5, kSeparateY - 5, kSeparateX + 5, kSeparateY + 5, kWhite);
  // Black columns 30 to 89 separate the two terminals, and no pixel has a conductor colour.
  fixtures->noConductorRaster = MakeRaster(120, 60, kBlack);
  FillRect(fixtures->noConductorRaster, 10, 10, 30, 50, kRed);
  FillRect(fixtures->noConductorRaster, 90, 10, 110, 50, kBlue);

  // The column is 20 pixels wide: red in rows 40 to 59, white in rows 60 to 1439, blue in rows
  // 1440 to 1459.
  Raster large = MakeRaster(kLargeWidth, kLargeHeight, kBlack);
  FillRect(large, kColumnLeft, kRedTop, kColumnRight, kRedTop + 20, kRed);
  FillRect(large, kColumnLeft, kRedTop + 20, kColumnRight, kBlueBottom - 20, kWhite);
  FillRect(large, kColumnLeft, kBlueBottom - 20, kColumnRight, kBlueBottom, kBlue);
  // The cut falls in row 24 of 60, after 4 of the strip's 20 rows.
  const std::size_t truncatedSize = 12000;

  // Strip's arguments must fit each picture: the slow one needs 2000 + 2 columns and the too large
  // one 3998 + 2. The transparent GIF names the very grey its strip is drawn in, because WriteGif
  // refuses a colour that the raster lacks.
  const bool ok =
      WritePng(strip, fixtures->stripPng) &&
      WritePng(Strip(160, 60, 20, 20, 10, 29, kWhite), fixtures->shortStripPng) &&
      WriteGif(gif, fixtures->stripGif) &&
      WritePalettedBmp(bmp, fixtures->stripBmp) && WritePng(separate, fixtures->separatePng) &&
      WritePng(fixtures->noConductorRaster, fixtures->noConductor) &&
      WriteText(fixtures->notAPicture, "This is a text file, not a picture.\n") &&
      WritePng(Strip(2002, 1500, 0, 1500, 0, 2000, kWhite), fixtures->slowPng) && WriteText(fixtures->emptyPng, "") &&
      WritePngPrefix(strip, fixtures->truncatedPng, truncatedSize) &&
      WriteBmpHeaderOnly(60000, 60000, fixtures->hugeBmp) &&
      WritePngHeaderOnly(46341, 46341, fixtures->hugePng) &&
      WriteGif(gif, fixtures->transparentGif, Rgb(200, 200, 200)) &&
      WriteGreyPng(GreyRamp(), fixtures->greyPng) &&
      WritePng(MakeRaster(1, 1, kWhite), fixtures->onePixelPng) &&
      WritePng(Strip(40, 10, 2, 6, 2, 35, kWhite), fixtures->tinyStripPng) &&
      WritePng(Strip(8, 6, 1, 4, 1, 5, kWhite), fixtures->tinyBlockPng) &&
      WritePng(large, fixtures->largePng) &&
      WritePng(Strip(4000, 3000, 0, 3000, 0, 3998, kWhite), fixtures->tooLargePng) &&
      WritePng(strip, fixtures->unicodePng);
  // The message names only the folder; the files before the failing one have already been written.
  if (!ok) *error = "cannot write the fixtures into " + dir;
  return ok;
}
