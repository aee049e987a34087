// A width x height picture, 24 bits a pixel, read and written by pixel.
// The pixel store has a device-independent bitmap's layout on every
// platform (rows bottom-up, 4-byte aligned, B G R), so one implementation
// of pixel access serves the DIB section on Windows and the heap natively.
#pragma once
#include <cstddef>
#include <cstdint>

struct ImageSurface {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t stride = 0;        // bytes per stored row
  unsigned char* bits = nullptr;  // first byte of the bottom row
  void* platform = nullptr;       // Windows: the bitmap and its memory DC
};

extern ImageSurface g_leftImage;
extern ImageSurface g_rightImage;

// Replaces nothing: the surface must be empty. False leaves it empty.
bool CreateSurface(ImageSurface& surface, std::int32_t width, std::int32_t height);
void DestroySurface(ImageSurface& surface);
bool HoldsBitmap(const ImageSurface& surface);
// 0x00BBGGRR; 0xFFFFFFFF outside the surface.
std::uint32_t ReadPixel(const ImageSurface& surface, std::int32_t x, std::int32_t y);
// Outside the surface nothing changes.
void WritePixel(ImageSurface& surface, std::int32_t x, std::int32_t y, std::uint32_t colour);
// Row y's pixels from x = 0, three bytes each (B, G, R), for passes over
// the whole picture; null outside the surface.
const unsigned char* PixelRow(const ImageSurface& surface, std::int32_t y);
// Whole source to (0, 0) of target, clipped to the target.
void CopySurface(const ImageSurface& source, ImageSurface& target);
// Decodes a PNG, GIF or BMP file into an empty surface. On failure the
// surface stays empty and *reason (if given) says why.
bool LoadSurfaceFromFile(ImageSurface& surface, const char* path, const char** reason);
// The same for a picture file held in memory (the embedded sample).
bool LoadSurfaceFromMemory(ImageSurface& surface, const unsigned char* bytes, std::size_t size,
                           const char** reason);
