// Writing a view image as a 24-bit PNG file.
#pragma once
#include "image/image_surface.h"

bool WritePng(const ImageSurface& surface, const char* path);
