// How closely one solver's result matches another's.
#pragma once
#include <string>

#include "bench/solvers.h"

struct Agreement {
  bool ok = false;
  double maxDifference = 0.0;  // largest |potential - reference| over all nodes
  std::string verdict;         // for the table
};

// The same bits in every potential and in the conductance.
Agreement CompareBitForBit(const SolveOutcome& reference, const SolveOutcome& other);

// Another order of operations rounds differently. Potentials are floats, so
// a tolerance below their resolution (1.2e-7 between 1.0 and 2.0) means: the
// values before rounding lie within `potentialTolerance` of each other. For
// a peer that kept its unrounded solution that is
//   |reference - unrounded| <= tolerance + half a float step of the reference,
// otherwise both sides get half a step. The conductance must agree within
// a relative `conductanceTolerance`, beyond the float steps by which the
// potentials next to the red terminal differ. -1.0 marks must sit in the
// same places (a mark against a potential differs by more than 1).
Agreement CompareWithinTolerance(const SolveOutcome& reference, const SolveOutcome& other,
                                 double potentialTolerance, double conductanceTolerance);
