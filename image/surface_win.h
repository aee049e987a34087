// Operations on image surfaces that only the Windows program needs.
#pragma once
#include "image/image_surface.h"
#include "platform/win.h"

// Makes an empty surface a 24-bit copy of `bitmap` (a LoadImageA result,
// any bit depth) and deletes `bitmap`. False, with the surface still empty,
// when `bitmap` is null or no surface could be created.
bool TakeOverBitmap(ImageSurface& surface, HBITMAP bitmap);
// Copies the whole surface 1:1 into `dc` with its top-left corner at (x, 0).
void DrawSurface(const ImageSurface& surface, HDC dc, int x);
// Draws the whole surface into `dc` at (x, 0) as width x height; a whole
// enlargement shows each pixel as a square of equal pixels.
void DrawSurfaceScaled(const ImageSurface& surface, HDC dc, int x, int width, int height);
