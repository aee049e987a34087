// The part of CreateSurface that both platforms share: the size limit and
// the surface's record of a new pixel store.
#pragma once
#include <cstdint>

#include "image/image_surface.h"

// Bytes per stored row for a width x height store (both positive), or 0
// when the whole store would not fit a signed 32-bit byte count: the limit
// of a DIB section, which keeps every pixel offset within the int32 the
// callers use.
std::int32_t SurfaceStride(std::int32_t width, std::int32_t height);
// Records the new store in the empty surface.
void AdoptStore(ImageSurface& surface, std::int32_t width, std::int32_t height, std::int32_t stride,
                void* bits);
