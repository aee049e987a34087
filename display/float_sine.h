// sin(x) rounded to single precision, fast enough for a sine per channel of
// every square in every frame, and always the float the run-time's sin
// gives.
#pragma once

float SineAsFloat(double x);
