#include "display/float_sine.h"

#include <cmath>
#include <cstdint>

// The run-time's sin takes 50 ns on Windows (x87 fsin), too slow for three
// sines per square per frame. A short polynomial lands within 3e-14 of
// sin(x); when every value that close rounds to the same float, that float
// is the one the run-time's sin (itself within an ulp) rounds to as well.
// Only when it may not does the run-time decide.

namespace {

constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// pi / 2 split into a 33-bit head, whose product with a quadrant count
// below 2^20 is exact, and the double nearest the rest.
constexpr double kHalfPiHead = 0x1.921fb54400000p+0;
constexpr double kHalfPiTail = 0x1.0b4611a626331p-34;
// Up to here the quadrant count stays below 2^19.
constexpr double kReducible = 0x1p19;
// Rounds to the nearest integer when added and subtracted again.
constexpr double kRoundingShift = 0x1.8p52;
// Far above the polynomial's error (truncation 2.1e-14, rounding and
// reduction below 1e-15) plus the run-time's own.
constexpr double kSlack = 1e-12;

// Taylor series on |r| <= pi/4.
double SineOfReduced(double r) {
  const double z = r * r;
  const double tail =
      -1.0 / 6 +
      z * (1.0 / 120 +
           z * (-1.0 / 5040 +
                z * (1.0 / 362880 + z * (-1.0 / 39916800 + z * (1.0 / 6227020800.0)))));
  return r + r * z * tail;
}

double CosineOfReduced(double r) {
  const double z = r * r;
  return 1.0 +
         z * (-1.0 / 2 +
              z * (1.0 / 24 +
                   z * (-1.0 / 720 +
                        z * (1.0 / 40320 +
                             z * (-1.0 / 3628800 +
                                  z * (1.0 / 479001600.0 + z * (-1.0 / 87178291200.0)))))));
}

}  // namespace

// sin(x + shift x pi/2) for |x| < 2^19.
static double NearSineShifted(double x, std::int64_t shift) {
  const double n = (x * kTwoOverPi + kRoundingShift) - kRoundingShift;
  // n x head is exact and lies within a factor 2 of x: the first difference
  // is exact too.
  const double r = (x - n * kHalfPiHead) - n * kHalfPiTail;
  switch ((static_cast<std::int64_t>(n) + shift) & 3) {
    case 0: return SineOfReduced(r);
    case 1: return CosineOfReduced(r);
    case 2: return -SineOfReduced(r);
    default: return -CosineOfReduced(r);
  }
}

double NearSine(double x) { return NearSineShifted(x, 0); }
double NearCosine(double x) { return NearSineShifted(x, 1); }

float SineAsFloat(double x) {
  if (!(std::fabs(x) < kReducible)) return static_cast<float>(std::sin(x));
  const double y = NearSine(x);
  const float below = static_cast<float>(y - kSlack);
  if (below == static_cast<float>(y + kSlack)) return below;
  return static_cast<float>(std::sin(x));
}
