// Writes rasters as the picture files the program reads. The encoders are
// the simplest valid ones (stored deflate blocks, LZW without compression),
// so every byte of a fixture follows from its raster.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "tests/e2e/raster.h"

// 24-bit truecolour PNG.
bool WritePng(const Raster& raster, const std::string& path);
// 8-bit grey PNG of the green channel: for grey rasters.
bool WriteGreyPng(const Raster& raster, const std::string& path);
// The first `bytes` bytes of the truecolour PNG of `raster`: a file cut short.
bool WritePngPrefix(const Raster& raster, const std::string& path, std::size_t bytes);
// GIF with a global palette; at most 256 colours. `transparent`, a colour of
// the raster, is marked as the transparent one.
bool WriteGif(const Raster& raster, const std::string& path,
              std::optional<std::uint32_t> transparent = std::nullopt);
// 8-bit paletted BMP, rows bottom-up; at most 256 colours.
bool WritePalettedBmp(const Raster& raster, const std::string& path);
// Files whose headers claim a picture of width x height, with far too
// little pixel data behind them.
bool WritePngHeaderOnly(std::uint32_t width, std::uint32_t height, const std::string& path);
bool WriteBmpHeaderOnly(std::uint32_t width, std::uint32_t height, const std::string& path);
