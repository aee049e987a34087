// "walls": a block cut up by thin walls with gaps, slits from the edges and
// holes of every size, floating islands in half of them, and a terminal
// patch inside; random, from a fixed seed.
#pragma once
#include "image/image_surface.h"

// Draws on a surface of (w + 2) x h pixels: the terminal columns at its
// left and right edge, the conductor between.
void DrawWalls(ImageSurface& s, int w, int h);
