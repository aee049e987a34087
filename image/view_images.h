// What every load of a picture ends in, in the window and the CLI alike.
#pragma once
#include "image/image_surface.h"

// Replaces g_leftImage and g_rightImage with 24-bit copies of `picture`:
// the copy turns any decoded format (palette, alpha) into plain colour. A
// view that cannot be created stays empty. True when both hold the picture.
bool CopyIntoBothViews(const ImageSurface& picture);
