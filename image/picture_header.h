// Width and height of a PNG, GIF or BMP file from its header alone, so a
// picture too large for a grid is refused before anything is allocated.
#pragma once
#include <cstddef>

// What the size fields need of a file's start.
constexpr std::size_t PICTURE_HEADER_BYTES = 26;

// False when the header is not one the decoder library recognises.
bool ReadPictureSize(const char* path, long long* width, long long* height);
// The same from the first `size` bytes of a file held in memory.
bool ReadPictureSizeFromBytes(const unsigned char* bytes, std::size_t size, long long* width,
                              long long* height);
