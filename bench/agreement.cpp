/*
 * Judges whether one solver's outcome matches a reference, either bit for bit or within
 * tolerances. Both comparisons start with SameNodes, which rejects a failed run or a differing
 * node count, so the loops after it can index both potential arrays with one k. Each then records
 * the largest difference and a verdict, and ok needs the potentials and the conductance to agree.
 * The tolerant comparison widens its limits by what rounding to float can explain.
 */
#include "bench/agreement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

bool SameNodes(const SolveOutcome& reference, const SolveOutcome& other, Agreement* a) {
  if (!other.ok) {
    a->verdict = "FAILED: " + other.error;
    return false;
  }
  if (other.potentials.size() != reference.potentials.size()) {
    a->verdict = "FAILED: node count " + std::to_string(other.potentials.size());
    return false;
  }
  return true;
}

// Half the distance from v to the next float away from zero.
double HalfStep(float v) {
  // Stepping away from zero takes the wider gap at a power of two: above 1.0 the next float is
  // 2^-23 away, below it only 2^-24.
  const float next = std::nextafter(v, v < 0 ? -std::numeric_limits<float>::infinity()
                                             : std::numeric_limits<float>::infinity());
  return std::fabs(static_cast<double>(next) - v) / 2.0;
}

std::string Scientific(double v) {
  char text[32];
  // No digits after the point, so 1e-8 prints as 1e-08.
  std::snprintf(text, sizeof text, "%.0e", v);
  return text;
}

}  // namespace

Agreement CompareBitForBit(const SolveOutcome& reference, const SolveOutcome& other) {
  Agreement a;
  if (!SameNodes(reference, other, &a)) return a;
  for (std::size_t k = 0; k < reference.potentials.size(); ++k) {
    const double d = std::fabs(static_cast<double>(other.potentials[k]) - reference.potentials[k]);
    if (!(d <= a.maxDifference)) a.maxDifference = d;  // a NaN becomes the worst difference
  }
  // Comparing bytes tells 0.0 from -0.0, which == would call equal.
  const bool samePotentials = std::memcmp(reference.potentials.data(), other.potentials.data(),
                                          reference.potentials.size() * sizeof(float)) == 0;
  const bool sameConductance = std::memcmp(&reference.conductance, &other.conductance, sizeof(float)) == 0;
  a.ok = samePotentials && sameConductance;
  a.verdict = a.ok ? "bit-identical" : samePotentials ? "FAILED: conductance bits differ" : "FAILED: potential bits differ";
  return a;
}

Agreement CompareWithinTolerance(const SolveOutcome& reference, const SolveOutcome& other,
                                 double potentialTolerance, double conductanceTolerance) {
  Agreement a;
  if (!SameNodes(reference, other, &a)) return a;
  const bool unrounded = other.unroundedPotentials.size() == other.potentials.size();
  bool potentialsAgree = true;
  for (std::size_t k = 0; k < reference.potentials.size(); ++k) {
    const float mine = reference.potentials[k];
    const double theirs = unrounded ? other.unroundedPotentials[k] : other.potentials[k];
    const double d = std::fabs(theirs - mine);
    // For a reference of 1.5 and a tolerance of 1e-8 this allows about 7.0e-8 against an unrounded
    // peer. Against a rounded one it allows about 1.29e-7, so one float step (1.19e-7) passes and
    // two do not.
    const double allowed = potentialTolerance + HalfStep(mine) + (unrounded ? 0.0 : HalfStep(other.potentials[k]));
    if (!(d <= a.maxDifference)) a.maxDifference = d;
    // Written as a negation so that a NaN counts as disagreement.
    if (!(d <= allowed)) potentialsAgree = false;
  }

  // Both conductances come from the same evaluation of float potentials:
  // where a potential next to the red terminal rounded to a neighbouring
  // float, its term moves by that step, and that is not a disagreement.
  double roundingSteps = 2.0 * HalfStep(reference.conductance);
  for (std::size_t k = 0; k < reference.potentials.size(); ++k) {
    const float mine = reference.potentials[k];
    const float theirs = other.potentials[k];
    if (reference.redSides[k] == 0 || mine == theirs) continue;
    // Twice the half step is one whole step, taken from the wider side if the pair straddles a
    // power of two. A node with two red sides near 1.5 adds 2 * 1.19e-7.
    roundingSteps += reference.redSides[k] * 2.0 * std::max(HalfStep(mine), HalfStep(theirs));
  }
  const double gap = std::fabs(static_cast<double>(other.conductance) - reference.conductance);
  const bool conductanceAgrees =
      gap <= conductanceTolerance * std::fabs(static_cast<double>(reference.conductance)) + roundingSteps;
  a.ok = potentialsAgree && conductanceAgrees;
  a.verdict = a.ok ? "agrees (" + Scientific(potentialTolerance) + ")"
              : !potentialsAgree ? "FAILED: potentials differ by more than " + Scientific(potentialTolerance)
                                 : "FAILED: conductance differs";
  return a;
}
