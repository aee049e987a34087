// Runs a piece of work in a forked child, so that its peak resident memory
// is its own and nothing it allocates outlives it.
#pragma once
#include <functional>
#include <string>

struct ChildResult {
  bool ok = false;         // the child ended normally with exit code 0
  std::string failure;     // otherwise: how it ended
  std::string payload;     // the bytes the work returned
  long peakRssKiB = 0;     // ru_maxrss of the child
  double cpuSeconds = 0.0; // user + system time of the whole child
};

ChildResult RunInChild(const std::function<std::string()>& work);
