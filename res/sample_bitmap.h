// The bytes of res/sample.bmp, for programs without Windows resources.
#pragma once
#include <cstddef>

extern const unsigned char g_sampleBitmap[];
extern const std::size_t g_sampleBitmapSize;
