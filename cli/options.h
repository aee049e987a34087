// The command line of vellumox-cli.
#pragma once
#include <string>
#include <vector>

#include "analysis/engine_choice.h"

struct CliOptions {
  std::vector<const char*> pictures;  // none: the built-in sample
  bool json = false;
  bool help = false;
  const char* currentMap = nullptr;
  const char* potentialMap = nullptr;
  double time = 0.0;  // animation time of the potential map
  SolverEngine solver = ENGINE_AUTO;
  int threads = 0;  // of the sparse engine; 0: one per processor
  double sheetResistance = 0.0;  // ohms of one square; 0: not given
};

extern const char* const kUsage;

// False with `error` set when the command line is not understood, or when
// a map would be the same file as a picture or as another map.
bool ParseOptions(int argc, char** argv, CliOptions* options, std::string* error);
