/*
 * Picks the largest prefix that does not exceed the value, formats with the decimals DecimalsFor
 * gives, then reads the text back to see whether rounding calls for the next prefix.
 */
#include "display/ohms_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "display/status_text.h"

namespace {

struct Prefix {
  double scale;
  const char* unit;
};

constexpr Prefix kPrefixes[] = {{1e-3, "m\u03a9"}, {1.0, "\u03a9"}, {1e3, "k\u03a9"}, {1e6, "M\u03a9"}};
constexpr int kLast = sizeof kPrefixes / sizeof kPrefixes[0] - 1;

std::string Format(double value, unsigned decimals, const char* unit) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f %s", static_cast<int>(decimals), value, unit);
  return text;
}

}  // namespace

std::string OhmsText(double ohms) {
  // Infinity would otherwise climb to the last prefix and read "inf MΩ".
  if (!std::isfinite(ohms)) return Format(ohms, 0, kPrefixes[1].unit);
  int pick = 0;
  while (pick < kLast && std::fabs(ohms) >= kPrefixes[pick + 1].scale) ++pick;
  // 1560 stops at the kilo entry: 1.56, with two decimals. Values under 1e-3 stay in milliohms.
  const double value = ohms / kPrefixes[pick].scale;
  std::string text = Format(value, DecimalsFor(value), kPrefixes[pick].unit);
  // Rounding can carry a value to 1000 of its prefix: 999.7 is 1.00 k.
  if (pick < kLast && std::fabs(std::strtod(text.c_str(), nullptr)) >= 1000.0) {
    text = Format(ohms / kPrefixes[pick + 1].scale, 2, kPrefixes[pick + 1].unit);
  }
  return text;
}
