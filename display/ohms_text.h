// A resistance in ohms for people: squares times the sheet resistance,
// with about three significant digits and the prefix that keeps the number
// between 1 and 1000 (mΩ, Ω, kΩ, MΩ).
#pragma once
#include <string>

// UTF-8, e.g. "312 Ω", "1.56 kΩ", "inf Ω" for an open circuit.
std::string OhmsText(double ohms);
