// The banded solver against the literal one: same row order, same
// firstNonZero, same bits in every element and every potential, on every
// vector width the processor runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/exact/back_substitution.h"
#include "analysis/exact/elimination.h"
#include "analysis/solver_heap.h"
#include "analysis/vector_width.h"
#include "tests/reference/literal_solver.h"
#include "tests/support/generated_pictures.h"
#include "tests/support/picture_builders.h"
#include "tests/unit/analysis_helpers.h"

namespace {

::testing::AssertionResult SameMatrices(const MatrixRow* literal, const MatrixRow* engine, std::int32_t n) {
  for (std::int32_t p = 0; p < n; ++p) {
    if (literal[p].firstNonZero != engine[p].firstNonZero) {
      return ::testing::AssertionFailure() << "firstNonZero differs at position " << p << ": "
                                           << literal[p].firstNonZero << " vs " << engine[p].firstNonZero;
    }
    for (std::int32_t c = 0; c < n; ++c) {
      if (DoubleBits(Coefficient(literal[p], c)) != DoubleBits(Coefficient(engine[p], c))) {
        return ::testing::AssertionFailure() << "column " << c << " differs at position " << p;
      }
    }
    if (DoubleBits(RightHandSide(literal[p])) != DoubleBits(RightHandSide(engine[p]))) {
      return ::testing::AssertionFailure() << "right-hand side differs at position " << p;
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SamePotentials(const std::vector<NodeRecord>& literal,
                                          const std::vector<NodeRecord>& engine) {
  for (std::size_t k = 0; k < literal.size(); ++k) {
    if (FloatBits(literal[k].potential) != FloatBits(engine[k].potential)) {
      return ::testing::AssertionFailure() << "potential of node " << k << ": " << literal[k].potential
                                           << " vs " << engine[k].potential;
    }
  }
  return ::testing::AssertionSuccess();
}

// Solves two copies of one system, literally and with the engine.
::testing::AssertionResult SolveBothWays(MatrixRow* literal, MatrixRow* engine, std::int32_t n,
                                         const std::vector<NodeRecord>& nodes) {
  LiteralForwardEliminate(literal, n);
  ForwardEliminate(engine, n);
  auto result = SameMatrices(literal, engine, n);
  if (!result) return result << " after the elimination";
  std::vector<NodeRecord> literalNodes = nodes, engineNodes = nodes;
  LiteralBackSubstitute(literal, n, literalNodes.data());
  BackSubstitute(engine, n, engineNodes.data());
  result = SameMatrices(literal, engine, n);
  if (!result) return result << " after the back substitution";
  return SamePotentials(literalNodes, engineNodes);
}

// One system written twice, for the literal solver and for the engine,
// with the node table the back substitution writes into.
struct Systems {
  std::int32_t n = 0;
  MatrixRow* literal = nullptr;
  MatrixRow* engine = nullptr;
  std::vector<NodeRecord> nodes;
  ~Systems() {
    if (literal != nullptr) FreeRows(literal, n);
    if (engine != nullptr) FreeRows(engine, n);
  }
};

// The picture in g_leftImage, assembled twice; false without a conductor.
bool FromPicture(Systems& s) {
  ConductorGrid* grid = BuildConductorGrid();
  if (grid == nullptr) return false;
  s.n = grid->nodeCount;
  NodeRecord* table = BuildNodeTable(grid);
  s.nodes.assign(table, table + s.n);
  s.literal = AssembleSystem(table, s.n);
  s.engine = AssembleSystem(table, s.n);
  ReleaseSolverBlock(table);
  std::free(grid);
  return true;
}

bool GeneratedPicture(Rng& rng, int round, Systems& s) {
  void (*const generators[])(Rng&) = {Blobs, Strip, Meander, Pieces, Lines, Noise, Tiny};
  generators[round % 7](rng);
  return FromPicture(s);
}

// Wide enough that the band spans several panels.
bool WidePicture(Rng& rng, int, Systems& s) {
  WideBlock(rng);
  return FromPicture(s);
}

double DefaultNan() {
  // The NaN the hardware itself produces (inf - inf, 0 * inf): with only
  // this one NaN about, results cannot depend on which operand a NaN is
  // taken from.
  const std::uint64_t bits = 0xFFF8000000000000u;
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The rows written out, for the literal solver densely and for the engine
// densely or with only their own non-zeros stored.
bool FromDense(const std::vector<std::vector<double>>& dense, bool narrow, Systems& s) {
  s.n = static_cast<std::int32_t>(dense.size());
  s.literal = MakeRows(dense);
  s.engine = narrow ? MakeNarrowRows(dense) : MakeRows(dense);
  s.nodes.resize(dense.size());
  return true;
}

// Values -limit .. limit within `band` of the diagonal (with `gaps`, about
// one in four left zero), right-hand sides 0 .. 2.
std::vector<std::vector<double>> BandedSystem(Rng& rng, int n, int band, int limit, bool gaps) {
  std::vector<std::vector<double>> dense(n, std::vector<double>(n + 1, 0.0));
  for (int i = 0; i < n; ++i) {
    for (int k = std::max(0, i - band); k <= std::min(n - 1, i + band); ++k) {
      if (!gaps || Uniform(rng, 0, 3) > 0) dense[i][k] = Uniform(rng, -limit, limit);
    }
    dense[i][n] = Uniform(rng, 0, 2);
  }
  return dense;
}

// Small dense systems with ties, zero columns and rows, and non-finite
// values in every third one.
bool TiesZerosAndNonFinite(Rng& rng, int round, Systems& s) {
  const double inf = std::numeric_limits<double>::infinity();
  const double finite[] = {0.0, 0.0, 0.0, 0.0, 1.0, -1.0, 2.0, -2.0, 3.0, 0.5, 4.0, 1e-310, 1e308, -1e308};
  const double nonFinite[] = {inf, -inf, DefaultNan()};
  const int n = Uniform(rng, 1, 8);
  std::vector<std::vector<double>> dense(n, std::vector<double>(n + 1));
  for (auto& row : dense) {
    for (double& v : row) v = finite[Uniform(rng, 0, 13)];
  }
  if (Uniform(rng, 0, 2) == 0) {
    const int column = Uniform(rng, 0, n);
    for (auto& row : dense) row[column] = 0.0;
  }
  if (Uniform(rng, 0, 2) == 0) dense[Uniform(rng, 0, n - 1)].assign(n + 1, 0.0);
  if (round % 3 == 0) {
    for (int i = Uniform(rng, 1, 3); i > 0; --i) dense[Uniform(rng, 0, n - 1)][Uniform(rng, 0, n)] = nonFinite[Uniform(rng, 0, 2)];
  }
  return FromDense(dense, false, s);
}

// Wider systems, so that the band is much narrower than a row and infinite
// factors reach beyond it; the engine's rows store no more than their own
// non-zeros, so fill-in and pivoting widen them.
bool NonFiniteInsideTheBand(Rng& rng, int round, Systems& s) {
  const double inf = std::numeric_limits<double>::infinity();
  const int n = Uniform(rng, 10, 40), band = Uniform(rng, 1, 4);
  std::vector<std::vector<double>> dense = BandedSystem(rng, n, band, 3, false);
  const double special[] = {inf, -inf, DefaultNan(), 1e-320, 1e300};
  const int i = Uniform(rng, 0, n - 1);
  dense[i][std::min(n - 1, i + Uniform(rng, 0, band))] = special[round % 5];
  return FromDense(dense, true, s);
}

// Infinite, NaN and underflowing (zero) factors at columns in the middle of
// a panel whose earlier columns delay updates to rows reaching well beyond
// it.
bool FactorsThatCannotWait(Rng& rng, int round, Systems& s) {
  const double inf = std::numeric_limits<double>::infinity();
  const double special[] = {inf, -inf, DefaultNan(), 1e-320, 1e300, 0.0};
  const int n = Uniform(rng, 40, 90), band = Uniform(rng, 17, 30);
  std::vector<std::vector<double>> dense = BandedSystem(rng, n, band, 4, true);
  for (int i = Uniform(rng, 1, 3); i > 0; --i) {
    const int row = Uniform(rng, 0, n - 1);
    dense[row][std::max(0, std::min(n - 1, row + Uniform(rng, -band, band)))] = special[round % 6];
  }
  return FromDense(dense, true, s);
}

struct SystemSource {
  const char* name;
  std::uint32_t seed;
  int rounds;
  int leastSolved;  // pictures without a conductor give no system
  bool (*make)(Rng& rng, int round, Systems& s);
};

const SystemSource kSources[] = {
    {"GeneratedPictures", 20261215, 45 * 7, 281, GeneratedPicture},
    {"WidePictures", 4711, 4, 4, WidePicture},
    {"TiesZerosAndNonFinite", 42, 400, 400, TiesZerosAndNonFinite},
    {"NonFiniteInsideTheBand", 99, 60, 60, NonFiniteInsideTheBand},
    {"BandsWiderThanAPanelWithFactorsThatCannotWait", 31337, 48, 48, FactorsThatCannotWait},
};

class BitIdentity : public ::testing::TestWithParam<std::tuple<VectorWidth, int>> {
 protected:
  void SetUp() override {
    if (!VectorWidthSupported(std::get<0>(GetParam()))) GTEST_SKIP() << "vector width not run by this processor";
    ForceVectorWidth(std::get<0>(GetParam()));
  }
  void TearDown() override {
    ForceVectorWidth(VECTOR_WIDEST);
    ClearPicture();
  }
};

TEST_P(BitIdentity, SolvesExactlyAsTheLiteralSolver) {
  const SystemSource& source = kSources[std::get<1>(GetParam())];
  Rng rng(source.seed);
  int solved = 0;
  for (int round = 0; round < source.rounds; ++round) {
    Systems s;
    if (!source.make(rng, round, s)) continue;
    ASSERT_NE(s.literal, nullptr);
    ASSERT_NE(s.engine, nullptr);
    EXPECT_TRUE(SolveBothWays(s.literal, s.engine, s.n, s.nodes)) << "system " << round << " of " << s.n << " rows";
    ++solved;
  }
  EXPECT_GE(solved, source.leastSolved);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWidth, BitIdentity,
    ::testing::Combine(::testing::Values(VECTOR_2, VECTOR_4, VECTOR_8),
                       ::testing::Range(0, static_cast<int>(sizeof kSources / sizeof kSources[0]))),
    [](const ::testing::TestParamInfo<std::tuple<VectorWidth, int>>& info) {
      return std::string(kSources[std::get<1>(info.param)].name) + "_" +
             std::to_string(static_cast<int>(std::get<0>(info.param))) + "Doubles";
    });

}  // namespace
