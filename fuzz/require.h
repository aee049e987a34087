// A broken invariant ends the run with its reason on stderr and a crash
// that the fuzzer records together with the input.
#pragma once
#include <cstdio>
#include <cstdlib>

inline void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}
