// The agreement rules decide whether a benchmark row passes: a rule that is
// too loose hides a wrong engine, one that is too tight fails on rounding.
#include "bench/agreement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// One float step between 1.0 and 2.0.
const double STEP = std::ldexp(1.0, -23);

SolveOutcome Outcome(std::vector<float> potentials, float conductance, std::vector<std::uint8_t> redSides = {}) {
  SolveOutcome o;
  o.ok = true;
  o.conductance = conductance;
  o.potentials = std::move(potentials);
  o.redSides = redSides.empty() ? std::vector<std::uint8_t>(o.potentials.size(), 0) : std::move(redSides);
  return o;
}

SolveOutcome Unrounded(std::vector<double> values, float conductance) {
  std::vector<float> rounded;
  for (double v : values) rounded.push_back(static_cast<float>(v));
  SolveOutcome o = Outcome(rounded, conductance);
  o.unroundedPotentials = std::move(values);
  return o;
}

TEST(Agreement, PotentialsAgainstAnUnroundedPeerAllowHalfAStepAndTheTolerance) {
  const SolveOutcome reference = Outcome({1.5f, -1.0f, 1.25f}, 0.5f);
  struct Case {
    const char* what;
    std::vector<double> peer;
    bool ok;
  };
  const Case cases[] = {
      {"same values", {1.5, -1.0, 1.25}, true},
      {"half a step and the tolerance off", {1.5 + STEP / 2 + 0.9e-8, -1.0, 1.25}, true},
      {"a little more", {1.5 + STEP / 2 + 1.1e-8, -1.0, 1.25}, false},
      {"a potential where the reference marks -1.0", {1.5, 1.3, 1.25}, false},
      {"not a number", {1.5, -1.0, std::numeric_limits<double>::quiet_NaN()}, false},
  };
  for (const Case& c : cases) {
    const Agreement a = CompareWithinTolerance(reference, Unrounded(c.peer, 0.5f), 1e-8, 1e-7);
    EXPECT_EQ(a.ok, c.ok) << c.what << ": " << a.verdict;
  }
}

TEST(Agreement, RoundedPotentialsOnBothSidesMayDifferByOneStepAtATightTolerance) {
  const SolveOutcome reference = Outcome({1.5f}, 0.5f);
  const float oneUp = std::nextafter(1.5f, 2.0f);
  EXPECT_TRUE(CompareWithinTolerance(reference, Outcome({oneUp}, 0.5f), 1e-8, 1e-7).ok);
  EXPECT_FALSE(CompareWithinTolerance(reference, Outcome({std::nextafter(oneUp, 2.0f)}, 0.5f), 1e-8, 1e-7).ok);
}

TEST(Agreement, ConductanceMayMoveOnlyByTheStepsOfRedSidePotentialsThatRoundedApart) {
  // A small conductance: one step of a potential is 1.5e-4 of it.
  const float g = 0.0008f;
  const float p = 1.9996f;
  const float pUp = std::nextafter(p, 2.0f);
  const float gDown = static_cast<float>(static_cast<double>(g) - (static_cast<double>(pUp) - p));
  // Next to the red terminal, twice: its term moves twice by one step.
  const SolveOutcome reference = Outcome({p, 1.5f}, g, {2, 0});
  const float gTwoDown = static_cast<float>(static_cast<double>(g) - 2 * (static_cast<double>(pUp) - p));
  EXPECT_TRUE(CompareWithinTolerance(reference, Outcome({pUp, 1.5f}, gTwoDown), 1e-8, 1e-7).ok);
  // The same move with the potentials equal is a wrong conductance.
  EXPECT_FALSE(CompareWithinTolerance(reference, Outcome({p, 1.5f}, gDown), 1e-8, 1e-7).ok);
  // A differing potential away from the red terminal excuses nothing.
  const float interiorUp = std::nextafter(1.5f, 2.0f);
  EXPECT_FALSE(CompareWithinTolerance(reference, Outcome({p, interiorUp}, gDown), 1e-8, 1e-7).ok);
  // Within a relative 1e-7 it agrees anyway.
  EXPECT_TRUE(CompareWithinTolerance(Outcome({1.5f}, 0.8f), Outcome({1.5f}, std::nextafter(0.8f, 1.0f)), 1e-8, 1e-7).ok);
}

TEST(Agreement, BitForBitCatchesAOneStepDifferenceAndAFailedRun) {
  const SolveOutcome reference = Outcome({1.5f, 1.25f}, 0.5f);
  EXPECT_TRUE(CompareBitForBit(reference, Outcome({1.5f, 1.25f}, 0.5f)).ok);
  EXPECT_FALSE(CompareBitForBit(reference, Outcome({1.5f, std::nextafter(1.25f, 2.0f)}, 0.5f)).ok);
  EXPECT_FALSE(CompareBitForBit(reference, Outcome({1.5f, 1.25f}, std::nextafter(0.5f, 1.0f))).ok);
  SolveOutcome failed;
  failed.error = "out of memory";
  EXPECT_FALSE(CompareBitForBit(reference, failed).ok);
  EXPECT_FALSE(CompareWithinTolerance(reference, failed, 1e-6, 1e-6).ok);
}

}  // namespace
