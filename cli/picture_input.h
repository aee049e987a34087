// Reading the picture the CLI analyses into a temporary surface.
#pragma once
#include <string>

#include "image/image_surface.h"

// Decodes the PNG, GIF or BMP file at `path` into the empty `picture`. A
// picture whose pixel count does not fit in a signed 32-bit integer is
// refused from its header, before anything is allocated for it. On failure
// `reason` says why.
bool LoadPicture(const char* path, ImageSurface& picture, std::string* reason);
