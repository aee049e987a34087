/*
 * Compares the text made from a resistance in ohms with fixed strings, from zero up to infinity.
 */
#include "display/ohms_text.h"

#include <gtest/gtest.h>

#include <limits>

// The prefix follows the rounded value: 999.7 becomes 1.00 k, while 999.4 stays 999. Past m and M
// no prefix is left, so 4.2e9 reads 4200 M.
TEST(OhmsText, ThreeDigitsWithThePrefixThatKeepsThemBetweenOneAndAThousand) {
  const struct {
    double ohms;
    const char* text;
  } cases[] = {
      {312.4, "312 \u03a9"},          {1.5617, "1.56 \u03a9"},    {0.00312, "3.12 m\u03a9"},
      {0.0000312, "0.0312 m\u03a9"},  {6246.1, "6.25 k\u03a9"},   {12.34e6, "12.3 M\u03a9"},
      {4.2e9, "4200 M\u03a9"},        {999.7, "1.00 k\u03a9"},    {999.4, "999 \u03a9"},
      {1000.0, "1.00 k\u03a9"},       {0.9996, "1.00 \u03a9"},    {0.0, "0.000000 m\u03a9"},
      {std::numeric_limits<double>::infinity(), "inf \u03a9"},
  };
  for (const auto& c : cases) EXPECT_EQ(OhmsText(c.ohms), c.text) << c.ohms;
}
