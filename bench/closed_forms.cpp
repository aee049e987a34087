/*
 * Evaluates three resistance formulas directly, with natural logarithms and no shared state.
 */
#include "bench/closed_forms.h"

#include <cmath>

namespace {
const double PI = 3.14159265358979323846;
}

double BendCornerSquares() { return 1.0 - 2.0 / PI * std::log(2.0); }

// At k = 0.5 this is (2.5 ln 3 + 2 ln 0.375) / pi, about 0.25 squares.
double OneSidedStepSquares(double k) {
  return ((k + 1.0 / k) * std::log((1.0 + k) / (1.0 - k)) + 2.0 * std::log((1.0 - k * k) / (4.0 * k))) / PI;
}

double VanDerPauwSquare() { return std::log(2.0) / PI; }
