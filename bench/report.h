// The result table: markdown for people, CSV for the plot.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct BenchRow {
  std::string picture;
  std::string family;
  std::int32_t nodes = 0;
  std::int32_t bandwidth = 0;
  std::string solver;
  std::int32_t runs = 0;       // 0: not run, the figures are estimated
  double seconds = 0.0;        // median wall time
  double cpuSeconds = 0.0;     // median CPU time of the child; far below seconds on a busy machine
  double peakRssMiB = 0.0;     // largest over the runs
  double timeRatio = 0.0;      // to sparse-1t on the same picture; 0 where it did not run
  double rssRatio = 0.0;
  double maxDifference = 0.0;  // largest |potential - what it is checked against|
  float conductance = 0.0f;
  std::string check;
};

void PrintMarkdownTable(const std::vector<BenchRow>& rows, std::FILE* out);
bool WriteCsv(const std::vector<BenchRow>& rows, const char* path);
