// The scale potentials are stored on: the blue terminal 1.0, the red 2.0,
// a separate conductor (a piece that touches no terminal) marked -1.0. A
// shown voltage is the potential minus 1.
#pragma once

constexpr double POTENTIAL_RED = 2.0;
constexpr double POTENTIAL_BLUE = 1.0;
constexpr float POTENTIAL_SEPARATE = -1.0f;
// Valid potentials lie in this window, the bounds themselves inside; the
// evaluation marks everything else separate.
constexpr double POTENTIAL_WINDOW_LOW = 0.95;
constexpr double POTENTIAL_WINDOW_HIGH = 2.05;

// After the evaluation a potential is either the mark or inside the window,
// so any threshold between them tells the two apart; this one also counts a
// value that is not a number as separate.
inline bool IsSeparateConductor(float potential) { return !(potential >= 0.0f); }
