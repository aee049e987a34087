// The pictures the loading scenarios open, written by the driver itself.
#pragma once
#include <string>

#include "tests/e2e/raster.h"

struct Fixtures {
  std::string stripPng;       // 20 rows of 60 squares in series: R = 3.00
  std::string stripGif;       // 25 rows of 101 grey squares: R = 4.08
  std::string stripBmp;       // 8-bit paletted, 60 rows of 30 squares: R = 0.500
  std::string separatePng;    // the PNG strip beside a conductor that touches no terminal
  std::string noConductor;    // terminals and insulator only
  std::string notAPicture;    // text, named like a PNG
  Raster noConductorRaster;   // what the program must show for `noConductor`
};

constexpr int kSeparateX = 120, kSeparateY = 30;  // a pixel of the separate conductor

// Writes every fixture into `folder` (created if needed); full Windows paths.
bool WriteFixtures(const std::string& folder, Fixtures* fixtures, std::string* error);
