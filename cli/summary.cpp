/*
 * Prints the outcome of an analysis to standard output, as text for people or as a one-line JSON
 * object. Both JSON printers open the object through PrintPictureField and write the closing brace
 * themselves; each later field brings its own leading comma, so the order of the calls is the
 * order of the output. Text goes through PrintJsonString for escaping, and the conductance and
 * what is derived from it through PrintJsonNumber.
 */
#include "cli/summary.h"

#include <cmath>
#include <cstdio>

#include "analysis/engine_choice.h"
#include "display/ohms_text.h"

void PrintSummaryText(const PictureAnalysis& a, double sheetResistance) {
  std::printf("%d x %d pixels: %d conducting squares, %d red and %d blue terminal pixels, "
              "%d squares of separate conductors\n%s",
              a.width, a.height, a.nodeCount, a.red, a.blue, a.separate, a.statusText.c_str());
  if (sheetResistance > 0.0) {
    // Zero conductance divides to infinity here, which OhmsText writes as "inf Ω".
    std::printf("  (%s)", OhmsText(sheetResistance / a.unroundedConductance).c_str());
  }
  std::printf("\n");
}

namespace {

void PrintJsonString(const char* text) {
  std::putchar('"');
  // Read as unsigned: where char is signed, UTF-8 bytes from 0x80 up would be negative, pass the
  // test below 0x20 and be escaped. This way they go out unchanged.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    if (*p == '"' || *p == '\\') {
      std::printf("\\%c", *p);
    } else if (*p < 0x20) {
      std::printf("\\u%04x", *p);
    } else {
      std::putchar(*p);
    }
  }
  std::putchar('"');
}

// JSON has no infinity or not-a-number: those are null.
void PrintJsonNumber(double value) {
  if (std::isfinite(value)) {
    std::printf("%.9g", value);
  } else {
    std::printf("null");
  }
}

// The built-in sample has no file name: null.
void PrintPictureField(const char* picture) {
  std::printf("{\"picture\":");
  if (picture != nullptr) {
    PrintJsonString(picture);
  } else {
    std::printf("null");
  }
}

}  // namespace

void PrintSummaryJson(const PictureAnalysis& a, const char* picture, double sheetResistance) {
  PrintPictureField(picture);
  std::printf(",\"width\":%d,\"height\":%d,\"nodes\":%d,\"red\":%d,\"blue\":%d,\"separate\":%d",
              a.width, a.height, a.nodeCount, a.red, a.blue, a.separate);
  // More digits than the status line shows: from the unrounded potentials.
  std::printf(",\"conductance\":");
  PrintJsonNumber(a.unroundedConductance);
  std::printf(",\"resistance\":");
  // A conductance of 0 gives infinity, so the field reads null.
  PrintJsonNumber(1.0 / a.unroundedConductance);
  if (sheetResistance > 0.0) {
    std::printf(",\"ohms\":");
    PrintJsonNumber(sheetResistance / a.unroundedConductance);
  }
  std::printf(",\"solver\":");
  PrintJsonString(EngineName(a.engine));
  std::printf(",\"status\":");
  PrintJsonString(a.statusText.c_str());
  std::printf(",\"seconds\":%.6f}\n", a.seconds);
}

void PrintErrorJson(const char* picture, const std::string& reason) {
  PrintPictureField(picture);
  std::printf(",\"error\":");
  PrintJsonString(reason.c_str());
  std::printf("}\n");
}
