// A picture as a 24-bit BMP file, for running the benchmark's pictures
// through the command-line program (under Wine, where it has no bench).
#pragma once
#include "image/image_surface.h"

// False when the file cannot be written whole.
bool WriteBmpFile(const ImageSurface& surface, const char* path);
