#include "bench/agreement.h"

#include <cmath>
#include <cstring>

namespace {

bool SameNodes(const SolveOutcome& ours, const SolveOutcome& other, Agreement* a) {
  if (!other.ok) {
    a->verdict = "FAILED: " + other.error;
    return false;
  }
  if (other.potentials.size() != ours.potentials.size()) {
    a->verdict = "FAILED: node count " + std::to_string(other.potentials.size());
    return false;
  }
  return true;
}

double MaxDifference(const SolveOutcome& ours, const SolveOutcome& other) {
  double worst = 0.0;
  for (std::size_t k = 0; k < ours.potentials.size(); ++k) {
    const double d = std::fabs(static_cast<double>(other.potentials[k]) - ours.potentials[k]);
    if (!(d <= worst)) worst = d;  // a NaN becomes the worst difference
  }
  return worst;
}

}  // namespace

Agreement CompareBitForBit(const SolveOutcome& ours, const SolveOutcome& other) {
  Agreement a;
  if (!SameNodes(ours, other, &a)) return a;
  a.maxDifference = MaxDifference(ours, other);
  const bool samePotentials =
      std::memcmp(ours.potentials.data(), other.potentials.data(), ours.potentials.size() * sizeof(float)) == 0;
  const bool sameConductance = std::memcmp(&ours.conductance, &other.conductance, sizeof(float)) == 0;
  a.ok = samePotentials && sameConductance;
  a.verdict = a.ok ? "bit-identical" : samePotentials ? "FAILED: conductance bits differ" : "FAILED: potential bits differ";
  return a;
}

Agreement CompareWithinTolerance(const SolveOutcome& ours, const SolveOutcome& other) {
  Agreement a;
  if (!SameNodes(ours, other, &a)) return a;
  a.maxDifference = MaxDifference(ours, other);
  const double conductanceGap = std::fabs(static_cast<double>(other.conductance) - ours.conductance);
  const bool potentialsAgree = a.maxDifference <= 1e-6;
  const bool conductanceAgrees = conductanceGap <= 1e-6 * std::fabs(static_cast<double>(ours.conductance));
  a.ok = potentialsAgree && conductanceAgrees;
  a.verdict = a.ok ? "agrees" : !potentialsAgree ? "FAILED: potentials differ" : "FAILED: conductance differs";
  return a;
}
