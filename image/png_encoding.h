// A view image as a 24-bit PNG held in memory: the one encoder of every map
// file, so the CLI's files and the page's downloads are the same pixels.
#pragma once
#include <vector>

#include "image/image_surface.h"

// Empty when the surface holds no bitmap or memory runs out.
std::vector<unsigned char> EncodePng(const ImageSurface& surface);
