// Width and height of a PNG, GIF or BMP file from its header alone, so a
// picture too large for a grid is refused before anything is allocated.
#pragma once

// False when the header is not one the decoder library recognises.
bool ReadPictureSize(const char* path, long long* width, long long* height);
