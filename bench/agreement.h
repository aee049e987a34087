// How closely another solver's result matches ours.
#pragma once
#include <string>

#include "bench/solvers.h"

struct Agreement {
  bool ok = false;
  double maxDifference = 0.0;  // largest |potential - ours| over all nodes
  std::string verdict;         // for the table
};

// The literal elimination must give exactly our bits: every potential and
// the conductance.
Agreement CompareBitForBit(const SolveOutcome& ours, const SolveOutcome& other);
// Another algorithm rounds differently: potentials within 1e-6, conductance
// within a relative 1e-6 (six significant digits), and -1.0 marks in the
// same places (a mark against a potential differs by more than 1).
Agreement CompareWithinTolerance(const SolveOutcome& ours, const SolveOutcome& other);
