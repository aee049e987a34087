/*
 * Checks the evaluation that follows the solve: it overwrites potentials outside the validity
 * window with -1.0 and returns the sum of 2 - U over the red sides of the remaining nodes. The
 * first two tests feed it hand-made records; the others draw a picture, run every step through
 * SolveLeftImage and clear the shared picture at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iterator>

#include "analysis/evaluation.h"
#include "tests/support/picture_builders.h"
#include "tests/unit/analysis_helpers.h"

namespace {

TEST(EvaluatePotentials, ValidityWindowAtTheFloatBoundaries) {
  // The lower bound shows that the comparison is made in double: 0.95f lies just under 0.95 and is
  // rejected, while a comparison in float would see no difference between them.
  const float near095 = 0.95f;  // 0.949999988..., below the double bound
  const float near205 = 2.05f;  // 2.049999952..., inside
  const struct {
    float potential;
    float expected;
  } cases[] = {
      {near095, -1.0f},
      {std::nextafter(near095, 3.0f), std::nextafter(near095, 3.0f)},
      {near205, near205},
      {std::nextafter(near205, 3.0f), -1.0f},
      {1.0f, 1.0f},
      {2.0f, 2.0f},
      {-1.0f, -1.0f},
      {0.0f, -1.0f},
      {3.0f, -1.0f},
  };
  const auto n = static_cast<std::int32_t>(std::size(cases));
  std::vector<NodeRecord> nodes(n);
  for (std::int32_t k = 0; k < n; ++k) {
    // No side is a terminal, so nodes that stay valid add nothing and the sum must be exactly 0.
    nodes[k] = {-1, -1, -1, -1, k, 0, cases[k].potential, 0.0f, 1.0f};
  }
  EXPECT_EQ(EvaluatePotentials(nodes.data(), n), 0.0f);
  for (std::int32_t k = 0; k < n; ++k) {
    EXPECT_EQ(FloatBits(nodes[k].potential), FloatBits(cases[k].expected)) << "case " << k;
  }
}

TEST(EvaluatePotentials, SumsEachRedSideOfEveryValidNode) {
  // Potentials as a solve might leave them: a valid node with two red
  // sides, one with a red side whose mark is -1.0, one without.
  std::vector<NodeRecord> nodes = {
      {CELL_RED_TERMINAL, -1, CELL_RED_TERMINAL, 1, 0, 0, 1.5f, 0.0f, 1.0f},
      {-1, CELL_RED_TERMINAL, 0, -1, 1, 0, 0.5f, 0.0f, 1.0f},  // outside the window
      {CELL_BLUE_TERMINAL, -1, -1, CELL_RED_TERMINAL, 2, 0, 1.75f, 0.0f, 1.0f},
  };
  // Node 0 gives 2 - 1.5 twice and node 2 gives 2 - 1.75. Node 1 must be left out despite its red
  // side, or it would add another 1.5.
  const float conductance = EvaluatePotentials(nodes.data(), 3);
  EXPECT_EQ(nodes[1].potential, -1.0f);
  EXPECT_EQ(conductance, static_cast<float>(0.5 + 0.5 + 0.25));
}

struct PictureCase {
  const char* name;
  std::vector<std::string> art;
  float conductance;
  std::vector<float> potentials;  // after the evaluation
};

// Red is held at 2 and blue at 1; potentials are listed in node order, row by row. In the case
// with two red sides, a current i puts the upper node at 2 - i/2 and the lower at 1 + i. Their
// difference is i too, so i = 0.4, giving 1.8 and 1.4.
const PictureCase kPictureCases[] = {
    {"R###B: four unit resistances in series", {"R###B"}, 0.25f, {1.75f, 1.5f, 1.25f}},
    // 2 x (2 - 1.6666666f) rounds to 0.66666675f, shown as 0.6666667.
    {"two rows R##B", {"R##B", "R##B"}, 0.66666675f, {1.6666666f, 1.3333334f, 1.6666666f, 1.3333334f}},
    {"two red sides on the upper node", {"R#R", ".#.", ".B."}, 0.4000001f, {1.8f, 1.4f}},
    {"conductor touching red only", {"R##", "...", "..B"}, 0.0f, {2.0f, 2.0f}},
    {"terminals touching, pixel below red", {"RB", "#."}, 0.0f, {2.0f}},
    {"separate piece beside a conductor", {"R#B", "...", "##."}, 0.5f, {1.5f, -1.0f, -1.0f}},
    {"isolated pixel as node 0", {"#..", "...", "R#B"}, 0.5f, {-1.0f, 1.5f}},
    {"isolated pixel as the last node", {"R#B", "...", "..#"}, 0.5f, {1.5f, -1.0f}},
    {"single node, zero row", {"#"}, 0.0f, {-1.0f}},
};

TEST(Analysis, ConductanceAndPotentialsOfSmallPictures) {
  for (const PictureCase& c : kPictureCases) {
    SCOPED_TRACE(c.name);
    DrawPicture(c.art);
    const SolvedPicture solved = SolveLeftImage();
    ASSERT_EQ(solved.nodeCount, static_cast<std::int32_t>(c.potentials.size()));
    EXPECT_EQ(FloatBits(solved.conductance), FloatBits(c.conductance)) << solved.conductance;
    for (std::size_t k = 0; k < c.potentials.size(); ++k) {
      EXPECT_EQ(FloatBits(solved.nodes[k].potential), FloatBits(c.potentials[k]))
          << "node " << k << ": " << solved.nodes[k].potential;
    }
  }
  ClearPicture();
}

TEST(Analysis, SeparateTwoPixelPieceSolvesToExactlyMinusOne) {
  // Before the evaluation: the dropped row marks the piece's higher node,
  // the substitution of -1.0 carries the other to exactly -1.0.
  DrawPicture({"R###B", ".....", ".##.."});
  const SolvedPicture solved = SolveLeftImage();
  ASSERT_EQ(solved.nodeCount, 5);
  // Read from the copy taken before EvaluatePotentials, which would turn a stray value outside the
  // window into -1.0 and hide it. Row 0 takes nodes 0 to 2, so the piece is 3 and 4.
  EXPECT_EQ(FloatBits(solved.solved[3].potential), FloatBits(-1.0f));
  EXPECT_EQ(FloatBits(solved.solved[4].potential), FloatBits(-1.0f));
  EXPECT_EQ(solved.conductance, 0.25f);
  ClearPicture();
}

}  // namespace
