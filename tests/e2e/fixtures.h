// The pictures the loading scenarios open, written by the driver itself.
#pragma once
#include <string>

#include "tests/e2e/raster.h"

struct Fixtures {
  std::string stripPng;       // 20 rows of 60 squares in series: R = 3.00
  std::string shortStripPng;  // the same size, 20 rows of 30 squares: R = 1.50
  std::string stripGif;       // 25 rows of 101 grey squares: R = 4.08
  std::string stripBmp;       // 8-bit paletted, 60 rows of 30 squares: R = 0.500
  std::string separatePng;    // the PNG strip beside a conductor that touches no terminal
  std::string noConductor;    // terminals and insulator only
  std::string notAPicture;    // text, named like a PNG
  Raster noConductorRaster;   // what the program must show for `noConductor`

  std::string slowPng;        // 1500 rows of 2000 squares: seconds to solve
  // 3000 rows of 3998 squares: 11 994 000 nodes, whose factor alone takes
  // more than 4 GB.
  std::string tooLargePng;
  // The PNG strip under a name of Greek and Japanese letters.
  std::string unicodePng;

  // Files a user may pick by mistake or that were damaged on the way.
  std::string emptyPng;       // zero bytes
  std::string truncatedPng;   // the PNG strip cut off in the middle of its pixels
  std::string hugeBmp;        // a BMP header claiming 60000 x 60000, no pixels
  std::string hugePng;        // a PNG header claiming 46341 x 46341, no pixels
  std::string transparentGif; // the GIF strip with its conductor colour transparent
  std::string greyPng;        // 8-bit grey shades, no terminal
  std::string onePixelPng;    // a single conducting square

  // Pictures far from the sample's size.
  std::string tinyStripPng;   // 40 x 10: 6 rows of 35 squares, R = 6.00
  std::string tinyBlockPng;   // 8 x 6: 4 rows of 5 squares, R = 1.50
  std::string largePng;       // 2000 x 1500, mostly insulator: a column 20 squares wide
};

// The large picture's column: terminal bands of 20 rows above and below
// 1400 rows of conductor.
constexpr int kLargeWidth = 2000, kLargeHeight = 1500;
constexpr int kColumnLeft = 990, kColumnRight = 1010, kRedTop = 40, kBlueBottom = 1460;

constexpr int kSeparateX = 120, kSeparateY = 30;  // a pixel of the separate conductor
constexpr int kGreyWidth = 128, kGreyHeight = 40;

// Writes every fixture into `folder` (created if needed); full Windows paths.
// Scenarios that change or delete a file work on copies in the same folder.
bool WriteFixtures(const std::string& folder, Fixtures* fixtures, std::string* error);
