// The closed forms come from integrating each Schwarz-Christoffel map by
// hand. Here the same maps are integrated numerically along the walls that
// lie on the real axis, where dz/dzeta is real: a slip in the
// antiderivative or its limits at the channels shows as a different number.
#include "bench/closed_forms.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const double PI = 3.14159265358979323846;

// The midpoint rule never evaluates an end, where the integrands below
// are 0/0.
template <typename F>
double Integral(F f, double a, double b) {
  const int n = 200000;
  const double h = (b - a) / n;
  double sum = 0.0;
  for (int i = 0; i < n; ++i) sum += f(a + (i + 0.5) * h);
  return sum * h;
}

// 0 to infinity, through u = s / (1 - s).
template <typename F>
double IntegralToInfinity(F f) {
  return Integral([&](double s) { return f(s / (1.0 - s)) / ((1.0 - s) * (1.0 - s)); }, 0.0, 1.0);
}

// dz/dzeta = (1/pi) sqrt((zeta - k^2) / (zeta - 1)) / zeta: the wide wall
// beyond zeta = 1 runs as ln zeta + Jinf, the narrow one before k^2 as
// k ln zeta - k ln k^2 - J0; the step adds what the two constants leave
// over once the lengths are taken out. Substitutions zeta = 1 + u^2 and
// zeta = k^2 - v^2 take out the square roots' end singularities.
double StepByQuadrature(double k) {
  const double c = 1.0 - k * k;
  const double jInf = IntegralToInfinity([&](double u) { return 2.0 * (std::sqrt(c + u * u) - u) / (1.0 + u * u); });
  const double j0 = Integral([&](double v) { return 2.0 * v * (v / std::sqrt(c + v * v) - k) / (k * k - v * v); }, 0.0, k);
  return -(jInf + 2.0 * std::log(k) + j0 / k) / PI;
}

// dz/dzeta = -(1/pi) sqrt((zeta - 1) / (zeta + 1)) / zeta, the inner corner
// at zeta = 1: the wall beyond it runs left as -(ln zeta + Kinf) / pi, the
// one before it up as (K0 - ln zeta) / pi from the corner square's top.
double BendByQuadrature() {
  const double kInf = IntegralToInfinity([](double u) { return 2.0 * u * (u / std::sqrt(2.0 + u * u) - 1.0) / (1.0 + u * u); });
  const double k0 = Integral([](double v) { return 2.0 * v * (v / std::sqrt(2.0 - v * v) - 1.0) / (1.0 - v * v); }, 0.0, 1.0);
  return -(kInf + k0) / PI;
}

TEST(ClosedForms, BendCornerIsTheMapsConstant) {
  EXPECT_NEAR(BendCornerSquares(), BendByQuadrature(), 1e-9);
}

TEST(ClosedForms, StepIsTheMapsConstantAtEveryRatio) {
  for (double k : {0.05, 0.25, 0.5, 0.75, 0.95}) {
    EXPECT_NEAR(OneSidedStepSquares(k), StepByQuadrature(k), 1e-8) << "k = " << k;
  }
}

}  // namespace
