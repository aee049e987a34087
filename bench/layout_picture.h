// "layout": a picture like one copper layer of a circuit board. Traces of
// several widths run from the red edge with a 45-degree jog, each through a
// pad and a one-pixel neck, into spoked (thermal-relief) pads in a copper
// plane on the blue edge; the plane carries rows of clearance holes, some
// empty, some around a floating via pad, some spoked to it, and a split
// bridged by narrow necks.
#pragma once
#include "image/image_surface.h"

// Draws on a surface of (w + 2) x h pixels: the terminal columns at its
// left and right edge, the layout between.
void DrawLayout(ImageSurface& s, int w, int h);
