// Both maps build a colour 0x00BBGGRR from three floored channel values.
#pragma once
#include <cstdint>

// Each channel keeps the low 8 bits of its integer value.
inline std::uint32_t ColourFromChannels(float red, float green, float blue) {
  const auto low = [](float v) { return static_cast<std::uint32_t>(static_cast<std::int32_t>(v)) & 0xFFu; };
  return low(red) | low(green) << 8 | low(blue) << 16;
}
