// The status texts must read the same under Windows as under Linux. Both
// builds run this table with the same expected strings: the formatter must
// round exact halves to even, print every digit of large values and spell
// infinities and not-a-number alike. (A NaN with its sign bit set is the one
// value they still write differently, "-nan" and "nan"; the texts never pass
// one.)
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>

namespace {

TEST(DisplayTextFormat, NumbersFormatAlikeOnEverySystem) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    int decimals;
    double value;
    const char* text;
  } cases[] = {
      {2, 0.125, "0.12"},
      {2, 0.375, "0.38"},
      {2, 1.125, "1.12"},
      {1, 6.25, "6.2"},
      {1, 0.05, "0.1"},  // the double lies a little above 0.05
      {0, 0.5, "0"},
      {0, 2.5, "2"},
      {0, 3.5, "4"},
      {3, -0.0625, "-0.062"},
      {3, -0.0, "-0.000"},
      {6, 0.0009765625, "0.000977"},
      {0, 1e20, "100000000000000000000"},
      {0, 1e23, "99999999999999991611392"},
      {2, 137438953408.0, "137438953408.00"},
      {1, 123456789012345678.0, "123456789012345680.0"},
      {0, inf, "inf"},
      {6, -inf, "-inf"},
      {6, nan, "nan"},
  };
  for (const auto& c : cases) {
    char text[128];
    std::snprintf(text, sizeof text, "%.*f", c.decimals, c.value);
    EXPECT_EQ(std::string(text), c.text) << "%." << c.decimals << "f";
  }
}

}  // namespace
