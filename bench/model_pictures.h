// The pictures of the pixel-model study, drawn for a strip w pixels wide.
// A terminal pixel's potential sits at its centre, so a straight run of n
// conducting pixels between a terminal and a cross-section counts
// (n + 1/2) / w squares: a terminal column lies half a pixel beyond the
// sheet it feeds.
#pragma once
#include "image/image_surface.h"

// The arms are this many strip widths long: the disturbance of a corner
// or a step fades as exp(-pi d / width), below 1e-5 after four widths.
constexpr int MODEL_ARM_WIDTHS = 4;

// An L: a w x w corner square, a horizontal arm to the red column on the
// left and a vertical arm to the blue row on top, each MODEL_ARM_WIDTHS * w
// pixels beyond the corner square. Returns the squares of the two arms,
// corner square excluded; 0 when the surface cannot be made.
double DrawBend(ImageSurface& surface, int w);

// A strip w wide (red column at its end) meeting one 2w wide (blue column
// at its end), their top walls in line. Returns the squares of the two
// parts from their terminals up to the step; 0 when the surface cannot be
// made.
double DrawStep(ImageSurface& surface, int w);

// A w x w square whose top corners are one-pixel terminals, red on the
// left and blue on the right; the voltage is read between the bottom
// corners' pixels, (0, w - 1) and (w - 1, w - 1). False when the surface
// cannot be made.
bool DrawCornerContacts(ImageSurface& surface, int w);
