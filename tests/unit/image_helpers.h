// Small aids for the image surface tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "image/image_surface.h"
#include "image/owned_surface.h"



// The whole pixel store, padding included, bottom row first.
std::vector<unsigned char> StoredBytes(const ImageSurface& surface);
void FillSurface(ImageSurface& surface, std::uint32_t colour);
// The built-in sample's pixels: 200 x 200 in exactly its four colours,
// 35285 black, 4578 white, 72 red and 65 blue.
void ExpectSampleColours(const ImageSurface& surface);
// A path in the test run's temporary folder.
std::string TempPicturePath(const std::string& name);
