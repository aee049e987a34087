#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "display/float_sine.h"

namespace {

bool SameFloat(float a, float b) {
  std::uint32_t x, y;
  std::memcpy(&x, &a, 4);
  std::memcpy(&y, &b, 4);
  return x == y;
}

// Whatever the argument, the float must be the one the run-time's sin
// rounds to: on Linux glibc's, under Windows MinGW-w64's.
TEST(DisplayFloatSine, EqualsTheRunTimeSineRoundedToFloat) {
  std::mt19937_64 random(20261215);
  // The animation passes 7, 9 and 11 times potential plus time; the map
  // angles up to 2 pi; hours of animation reach the hundreds of thousands.
  std::uniform_real_distribution<double> frame(0.0, 30.0), hours(-6e5, 6e5);
  std::uniform_real_distribution<double> exponent(-40.0, 25.0);
  long differ = 0;
  for (int i = 0; i < 600000; ++i) {
    double x;
    switch (i % 3) {
      case 0: x = frame(random); break;
      case 1: x = hours(random); break;
      default: x = std::exp2(exponent(random)) * (i & 1 ? -1.0 : 1.0); break;
    }
    if (!SameFloat(SineAsFloat(x), static_cast<float>(std::sin(x)))) {
      if (++differ <= 5) ADD_FAILURE() << "x = " << x;
    }
  }
  EXPECT_EQ(differ, 0);
}

TEST(DisplayFloatSine, QuadrantEdgesAndSpecialValues) {
  const double halfPi = 1.5707963267948966;
  for (int k = -8; k <= 8; ++k) {
    for (const double x : {k * halfPi, std::nextafter(k * halfPi, 1e9), std::nextafter(k * halfPi, -1e9),
                           k * halfPi / 2}) {
      EXPECT_TRUE(SameFloat(SineAsFloat(x), static_cast<float>(std::sin(x)))) << x;
    }
  }
  EXPECT_TRUE(SameFloat(SineAsFloat(0.0), 0.0f));
  EXPECT_TRUE(SameFloat(SineAsFloat(-0.0), -0.0f));
  EXPECT_TRUE(std::isnan(SineAsFloat(std::numeric_limits<double>::quiet_NaN())));
  EXPECT_TRUE(std::isnan(SineAsFloat(std::numeric_limits<double>::infinity())));
  // Far out the run-time decides, whatever it makes of it (x87 fsin gives up
  // beyond 2^63). Not a constant, or the compiler would fold the sine.
  volatile double far = 1e300;
  EXPECT_TRUE(SameFloat(SineAsFloat(far), static_cast<float>(std::sin(far))));
}

}  // namespace
