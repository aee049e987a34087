// Width and height of a PNG, GIF or BMP file from its header alone.
#pragma once

// False when the header is not one the decoder library recognises.
bool ReadPictureSize(const char* path, long long* width, long long* height);
