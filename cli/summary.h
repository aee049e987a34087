// What the CLI reports about a finished analysis.
#pragma once
#include <cstdint>
#include <string>

struct AnalysisSummary {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t nodes = 0;     // conducting squares
  std::int32_t red = 0;       // red terminal pixels
  std::int32_t blue = 0;      // blue terminal pixels
  std::int32_t separate = 0;  // squares of separate conductors
  float conductance = -1.0f;
  std::string status;  // the status line's resistance text
  const char* solver = "";  // the engine that solved it
  double seconds = 0.0;
};

// Counts from g_grid and g_nodes after the hand-over.
AnalysisSummary Summarise(const std::string& status, double seconds);
void PrintSummaryText(const AnalysisSummary& summary);
// `picture` null: the built-in sample.
void PrintSummaryJson(const AnalysisSummary& summary, const char* picture);
// The line of a picture that failed: {"picture": ..., "error": reason}.
void PrintErrorJson(const char* picture, const std::string& reason);
