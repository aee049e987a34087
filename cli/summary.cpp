#include "cli/summary.h"

#include <cmath>
#include <cstdio>

#include "analysis/engine_choice.h"
#include "analysis/potential_scale.h"
#include "analysis/thread/shared_state.h"

AnalysisSummary Summarise(const std::string& status, double seconds) {
  AnalysisSummary summary;
  summary.width = g_grid->width;
  summary.height = g_grid->height;
  const std::int64_t pixels = static_cast<std::int64_t>(g_grid->width) * g_grid->height;
  for (std::int64_t i = 0; i < pixels; ++i) {
    summary.red += g_grid->cells[i] == CELL_RED_TERMINAL;
    summary.blue += g_grid->cells[i] == CELL_BLUE_TERMINAL;
  }
  summary.nodes = g_nodeCount;
  for (std::int32_t k = 0; k < g_nodeCount; ++k) summary.separate += IsSeparateConductor(g_nodes[k].potential);
  summary.conductance = g_conductance;
  summary.solver = EngineName(EngineFor(g_solverEngine, g_grid->nodeCount));
  summary.status = status;
  summary.seconds = seconds;
  return summary;
}

void PrintSummaryText(const AnalysisSummary& s) {
  std::printf("%d x %d pixels: %d conducting squares, %d red and %d blue terminal pixels, "
              "%d squares of separate conductors\n%s\n",
              s.width, s.height, s.nodes, s.red, s.blue, s.separate, s.status.c_str());
}

namespace {

void PrintJsonString(const char* text) {
  std::putchar('"');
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

void PrintSummaryJson(const AnalysisSummary& s, const char* picture) {
  PrintPictureField(picture);
  std::printf(",\"width\":%d,\"height\":%d,\"nodes\":%d,\"red\":%d,\"blue\":%d,\"separate\":%d",
              s.width, s.height, s.nodes, s.red, s.blue, s.separate);
  std::printf(",\"conductance\":");
  PrintJsonNumber(s.conductance);
  // The resistance as the status line computes it: in single precision.
  std::printf(",\"resistance\":");
  PrintJsonNumber(1.0f / s.conductance);
  std::printf(",\"solver\":");
  PrintJsonString(s.solver);
  std::printf(",\"status\":");
  PrintJsonString(s.status.c_str());
  std::printf(",\"seconds\":%.6f}\n", s.seconds);
}

void PrintErrorJson(const char* picture, const std::string& reason) {
  PrintPictureField(picture);
  std::printf(",\"error\":");
  PrintJsonString(reason.c_str());
  std::printf("}\n");
}
