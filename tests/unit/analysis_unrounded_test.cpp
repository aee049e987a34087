// The conductance whose every digit is true: from the engines' potentials
// before their rounding to single precision.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/grid_analysis.h"
#include "analysis/solver_heap.h"
#include "tests/support/picture_builders.h"
#include "tests/unit/analysis_helpers.h"

namespace {

// h rows of w squares between a red and a blue terminal column: h in
// parallel of w + 1 unit resistances in series.
void DrawBlock(int w, int h) {
  DrawPicture(std::vector<std::string>(h, "R" + std::string(w, '#') + "B"));
}

struct BlockCase {
  SolverEngine engine;
  int width, height;
};

TEST(UnroundedConductance, IsTheBlocksExactValueOnBothEngines) {
  // Wide enough that the squares next to the red terminal keep few digits
  // of 2 - U as floats.
  for (const BlockCase c : {BlockCase{ENGINE_EXACT, 200, 20}, BlockCase{ENGINE_SPARSE, 1000, 30}}) {
    SCOPED_TRACE(c.width);
    DrawBlock(c.width, c.height);
    ConductorGrid* grid = BuildConductorGrid();
    const GridAnalysis a = AnalyseGrid(grid, c.engine, 2, SolverControl{}, true);
    ASSERT_EQ(a.outcome, OUTCOME_SOLVED);
    const double exact = static_cast<double>(c.height) / (c.width + 1);
    // The double solution's own error, a few 1e-10 here, is all that is left.
    EXPECT_LT(std::fabs(a.unroundedConductance - exact) / exact, 1e-9) << a.unroundedConductance;
    // The status line's conductance stays the one from the stored floats.
    ReleaseSolverBlock(a.nodes);
    ReleaseSolverBlock(a.unrounded);
    const GridAnalysis plain = AnalyseGrid(grid, c.engine, 2, SolverControl{});
    EXPECT_EQ(FloatBits(plain.conductance), FloatBits(a.conductance));
    ReleaseSolverBlock(plain.nodes);
    std::free(grid);
  }
  ClearPicture();
}

}  // namespace
