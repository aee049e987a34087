// Writing a view image as a 24-bit PNG file, and naming it.
#pragma once
#include <string>

#include "image/image_surface.h"

bool WritePng(const ImageSurface& surface, const char* path);

// The map file of `picture` (null: the built-in sample, named "sample"):
// each {} in `pattern` replaced by the picture's file name without folder
// and extension.
std::string MapFileName(const char* pattern, const char* picture);
