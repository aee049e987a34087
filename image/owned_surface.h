// A surface released however the function that made it is left.
#pragma once
#include "image/image_surface.h"

struct OwnedSurface {
  ImageSurface surface;
  OwnedSurface() = default;
  OwnedSurface(const OwnedSurface&) = delete;
  OwnedSurface& operator=(const OwnedSurface&) = delete;
  ~OwnedSurface() { DestroySurface(surface); }
};
