// sin(x) rounded to single precision, fast enough for a sine per channel of
// every square in every frame, and always the float the run-time's sin
// gives.
#pragma once

float SineAsFloat(double x);
// Within 3e-14 of sin(x) and cos(x) for |x| < 2^19.
double NearSine(double x);
double NearCosine(double x);
