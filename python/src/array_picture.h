// A numpy picture as the surface the analysis reads.
#pragma once
#include <pybind11/numpy.h>

#include "image/image_surface.h"

// Copies an (H, W, 3) or (H, W, 4) uint8 array, any strides, into the empty
// `surface`: red, green and blue of each pixel, alpha ignored. False, the
// surface empty, when memory is short. Reads no Python object's state but
// the buffer, so it may run without the GIL while the caller holds `pixels`.
bool SurfaceFromArray(const pybind11::array_t<std::uint8_t>& pixels, ImageSurface& surface);
