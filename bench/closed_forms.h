// What the continuous sheet gives for the shapes the pixel-model study
// draws, in squares (resistance over sheet resistance). Each is the
// Schwarz-Christoffel map of the shape onto a half plane, where current
// from one channel to the other flows radially, so the resistance between
// two cross-sections is the difference of their ln|zeta| over pi.
#pragma once

// A 90-degree bend of a strip: the square where the two arms overlap
// counts 1 - (2/pi) ln 2 = 0.5587 squares, once the arms are long enough
// for the current to run straight again. Along the centre line, arms of
// lengths a and b (to the centre line's corner) give (a + b) / w - (2/pi) ln 2.
double BendCornerSquares();

// A strip whose width steps from h to H on one side (the other wall
// straight), k = h / H in (0, 1): with the narrow part measured up to the
// step and the wide part from it, the step adds
//   (1/pi) [(k + 1/k) ln((1 + k) / (1 - k)) + 2 ln((1 - k^2) / (4 k))]
// squares. A symmetric step (both walls stepping) is two one-sided ones of
// half the widths in parallel: half of this.
double OneSidedStepSquares(double k);

// A square with point contacts at its corners, current in at one corner
// and out at the next, voltage across the other two: van der Pauw's
// relation with both transresistances equal gives ln 2 / pi = 0.2206.
double VanDerPauwSquare();
