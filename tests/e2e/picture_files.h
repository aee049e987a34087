// Writes rasters as the picture files the program reads. The encoders are
// the simplest valid ones (stored deflate blocks, LZW without compression),
// so every byte of a fixture follows from its raster.
#pragma once
#include <string>

#include "tests/e2e/raster.h"

// 24-bit truecolour PNG.
bool WritePng(const Raster& raster, const std::string& path);
// GIF with a global palette; at most 256 colours.
bool WriteGif(const Raster& raster, const std::string& path);
// 8-bit paletted BMP, rows bottom-up; at most 256 colours.
bool WritePalettedBmp(const Raster& raster, const std::string& path);
