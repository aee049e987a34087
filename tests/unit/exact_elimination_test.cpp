/*
 * Checks the row operations and the two solver stages on hand-made systems, whose rows hold n
 * coefficients and then the right-hand side. The row operations must give the same bits as a plain
 * loop, so results are compared as bit patterns. ForwardEliminate runs first, exchanging rows and
 * keeping firstNonZero up to date; BackSubstitute then works on the rows it left and writes the
 * potentials into the node table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "analysis/exact/delayed_updates.h"
#include "analysis/exact/back_substitution.h"
#include "analysis/exact/elimination.h"
#include "analysis/vector_width.h"
#include "tests/reference/literal_solver.h"
#include "tests/unit/analysis_helpers.h"

namespace {

// Runs `check` once on every vector width the processor runs.
template <typename Check>
void OnEveryWidth(Check check) {
  for (const VectorWidth width : {VECTOR_2, VECTOR_4, VECTOR_8}) {
    if (!VectorWidthSupported(width)) {
      std::printf("[  SKIPPED ] vector width %d: not run by this processor\n", static_cast<int>(width));
      continue;
    }
    ForceVectorWidth(width);
    SCOPED_TRACE(testing::Message() << static_cast<int>(width) << " doubles");
    check();
  }
  // The forced width outlives this call, so the widest is put back for the tests that follow.
  ForceVectorWidth(VECTOR_WIDEST);
}

// The last index is inclusive: length 0 passes start - 1 and must change nothing. Length 9 gives a
// vector of eight doubles one full step and one element left over. Comparing all 16 elements also
// catches writes outside the range.
TEST(SubtractScaledRow, EveryWidthMatchesTheOneAtATimeLoopOnEveryLengthAndOffset) {
  const double awkward[] = {1.0 / 3.0, -7.25, 1e-310, 3.5e300, -0.1, 2.0, 1e16, -1e-16, 0.0, 5.0};
  OnEveryWidth([&] {
    for (int start = 0; start < 3; ++start) {
      for (int length = 0; length <= 9; ++length) {
        std::vector<double> source(16), target(16), expected(16);
        for (int i = 0; i < 16; ++i) {
          source[i] = awkward[i % 10] * (i + 1);
          target[i] = awkward[(i * 3) % 10] - i;
        }
        expected = target;
        const double factor = -0.3;
        for (int i = start; i < start + length; ++i) {
          // Product and difference are rounded separately; a fused multiply-add rounds once and
          // can give other bits.
          const double product = factor * source[i];
          expected[i] = expected[i] - product;
        }
        SubtractScaledRow(factor, source.data(), target.data(), start, start + length - 1);
        for (int i = 0; i < 16; ++i) {
          EXPECT_EQ(DoubleBits(target[i]), DoubleBits(expected[i]))
              << "start " << start << " length " << length << " element " << i;
        }
      }
    }
  });
}

// With shift 1 the buffer holds 3.5, 4, 4.5 from the base on. The first step makes the 4 into 4 -
// 2 * 3.5 = -3, and the second must use that: 4.5 - 2 * -3 = 10.5. A vector that loaded its
// sources beforehand would give 4.5 - 2 * 4 = -3.5. With shift -1 the writes trail the reads.
TEST(SubtractScaledRow, OverlappingRangesGoOneAtATimeInAscendingOrder) {
  // target = source + shift: each result feeds a later element's source.
  for (int shift : {1, -1, 2, 3}) {
    std::vector<double> buffer(20), expected(20);
    for (int i = 0; i < 20; ++i) buffer[i] = 1.0 + i * 0.5;
    expected = buffer;
    const int base = 5;
    const double* source = buffer.data() + base;
    double* target = buffer.data() + base + shift;
    double* expectedTarget = expected.data() + base + shift;
    const double* expectedSource = expected.data() + base;
    for (int i = 0; i <= 9; ++i) expectedTarget[i] = expectedTarget[i] - 2.0 * expectedSource[i];
    SubtractScaledRow(2.0, source, target, 0, 9);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(DoubleBits(buffer[i]), DoubleBits(expected[i])) << "shift " << shift;
  }
}

TEST(ApplyDelayedUpdates, EveryWidthGivesEachElementItsUpdatesInOrderAsSeparateRowOperations) {
  // Lengths around every vector width, several start offsets, one update up
  // to a full panel; nothing outside start..last touched.
  const double awkward[] = {1.0 / 3.0, -7.25, 1e-310, 3.5e300, -0.1, 2.0, 1e16, -1e-16, 0.0, 5.0, 0.7};
  const int n = 40;
  OnEveryWidth([&] {
    for (int count : {1, 2, 5, DELAYED_UPDATES_MAX}) {
      std::vector<std::vector<double>> sources(count, std::vector<double>(n + 1));
      std::vector<const double*> sourcePointers;
      std::vector<double> factors;
      for (int u = 0; u < count; ++u) {
        for (int i = 0; i <= n; ++i) sources[u][i] = awkward[(i * 7 + u * 3) % 11] * (u + 1);
        sourcePointers.push_back(sources[u].data());
        // The 0.25 keeps the factor from being zero where the table holds 0.0.
        factors.push_back(awkward[(u * 5 + 1) % 11] + 0.25);
      }
      for (int start = 0; start < 3; ++start) {
        for (int length = 0; length <= 19; ++length) {
          std::vector<double> target(n + 1), expected(n + 1);
          for (int i = 0; i <= n; ++i) target[i] = awkward[(i * 3) % 11] - i;
          expected = target;
          // The updates may be gathered per element, but their order must stay: floating-point
          // subtractions in another order can round differently.
          for (int u = 0; u < count; ++u) {
            for (int i = start; i < start + length; ++i) {
              const double product = factors[u] * sources[u][i];
              expected[i] = expected[i] - product;
            }
          }
          std::vector<const double*> shifted;
          // The call counts its length from element 0, so the sources are moved by the same start
          // as the target.
          for (const double* source : sourcePointers) shifted.push_back(source + start);
          ApplyDelayedUpdates(target.data() + start, shifted.data(), factors.data(), count, length);
          for (int i = 0; i <= n; ++i) {
            EXPECT_EQ(DoubleBits(target[i]), DoubleBits(expected[i]))
                << count << " updates, start " << start << " length " << length << " element " << i;
          }
        }
      }
    }
  });
}

// Magnitudes are compared, and the leading row is exchanged as soon as a larger one turns up: 1,
// -2, 3 becomes -2, 1, 3 and then 3, 1, -2. Looking for the largest first and exchanging once
// would leave 3, -2, 1. An exchange moves the pointers to the values, not the values, so the
// pointers show the order.
TEST(ForwardEliminate, ExchangesDuringTheScanGivingOrder312) {
  MatrixRow* rows = MakeRows({{1.0, 0.0, 0.0, 1.0}, {-2.0, 0.0, 0.0, 2.0}, {3.0, 0.0, 0.0, 3.0}});
  double* const first = rows[0].values;
  double* const second = rows[1].values;
  double* const third = rows[2].values;
  ForwardEliminate(rows, 3);
  EXPECT_EQ(rows[0].values, third);
  EXPECT_EQ(rows[1].values, first);
  EXPECT_EQ(rows[2].values, second);
  FreeRows(rows, 3);
}

// 1 and -1 are equal in magnitude, so row 0 stays. Subtracting -1 times row 0 clears row 1 to
// positive zeros, right-hand side included, and firstNonZero becomes n + 1 = 3.
TEST(ForwardEliminate, TieCausesNoExchangeAndLeavesAZeroRow) {
  MatrixRow* rows = MakeRows({{1.0, -1.0, 0.0}, {-1.0, 1.0, 0.0}});
  double* const first = rows[0].values;
  ForwardEliminate(rows, 2);
  EXPECT_EQ(rows[0].values, first);
  EXPECT_EQ(rows[1].firstNonZero, 3);
  for (int k = 0; k <= 2; ++k) EXPECT_EQ(DoubleBits(rows[1].values[k]), 0u) << k;
  FreeRows(rows, 2);
}

TEST(ForwardEliminate, KeepsFirstNonZeroExactIncludingRightHandSideOnly) {
  // Row 1 minus row 0 leaves 0 0 | 1: firstNonZero n.
  MatrixRow* rows = MakeRows({{2.0, 2.0, 1.0}, {1.0, 1.0, 1.5}});
  // The factor is 1 / 2, so the right-hand side becomes 1.5 - 0.5 = 1.
  ForwardEliminate(rows, 2);
  EXPECT_EQ(rows[0].firstNonZero, 0);
  EXPECT_EQ(rows[1].firstNonZero, 2);
  EXPECT_EQ(rows[1].values[2], 1.0);
  FreeRows(rows, 2);
}

struct BackCase {
  const char* name;
  std::vector<std::vector<double>> dense;
  std::vector<float> potentials;
};

// A node that no row determines gets -1, and that value also enters the rows still to be solved:
// in the case with the dropped row, node 0 becomes 3 - 1 * -1 = 4.
const BackCase kBackCases[] = {
    {"single node", {{2.0, 3.0}}, {1.5f}},
    {"single zero row", {{0.0, 0.0}}, {-1.0f}},
    // Column 1 has no coefficient: node 1 is free, node 0 then solves.
    {"free last column", {{2.0, 0.0, 4.0}, {0.0, 0.0, 0.0}}, {2.0f, -1.0f}},
    // Column 0 has no coefficient: rows run out before node 0.
    {"free first column", {{0.0, 2.0, 4.0}, {0.0, 0.0, 0.0}}, {-1.0f, 2.0f}},
    // A dropped row in the middle: 0 = 5 reads as nothing to determine.
    {"dropped row, free column substitutes -1",
     {{1.0, 1.0, 0.0, 3.0}, {0.0, 0.0, 0.0, 5.0}, {0.0, 0.0, 2.0, 2.0}},
     {4.0f, -1.0f, 1.0f}},
    // Solving node 2 empties row 1, whose firstNonZero still names column
    // 2: the row is dropped, and row 0 then solves column 1.
    {"row emptied by a solved column",
     {{0.0, 1.0, 0.0, 3.0}, {0.0, 0.0, 1.0, 1.0}, {0.0, 0.0, 2.0, 2.0}},
     {-1.0f, 3.0f, 1.0f}},
};

TEST(BackSubstitute, SolvesDropsRowsAndMarksFreeColumns) {
  for (const BackCase& c : kBackCases) {
    SCOPED_TRACE(c.name);
    const auto n = static_cast<std::int32_t>(c.dense.size());
    MatrixRow* rows = MakeRows(c.dense);
    std::vector<NodeRecord> nodes(n);
    ForwardEliminate(rows, n);
    BackSubstitute(rows, n, nodes.data());
    for (std::int32_t k = 0; k < n; ++k) EXPECT_EQ(nodes[k].potential, c.potentials[k]) << "node " << k;
    FreeRows(rows, n);
  }
}

// Every progress value the engine reports, in order.
void Remember(void* seen, float value) { static_cast<std::vector<float>*>(seen)->push_back(value); }

// Elimination reports column / n, so it ends at 0.75 here and not at 1. Back substitution reports
// (n - R) / n for the current row R, which runs from 3 down to 0. The last two braced values are
// the callback and the pointer it receives as its first argument.
TEST(SolverProgress, RisesByColumnThenByBackStep) {
  // Four nodes in a chain between the terminals: regular, nothing dropped.
  MatrixRow* rows = MakeRows({{2.0, -1.0, 0.0, 0.0, 2.0},
                              {-1.0, 2.0, -1.0, 0.0, 0.0},
                              {0.0, -1.0, 2.0, -1.0, 0.0},
                              {0.0, 0.0, -1.0, 2.0, 1.0}});
  std::vector<NodeRecord> nodes(4);
  std::vector<float> elimination, substitution;
  ForwardEliminate(rows, 4, {nullptr, nullptr, Remember, &elimination});
  BackSubstitute(rows, 4, nodes.data(), {nullptr, nullptr, Remember, &substitution});
  EXPECT_EQ(elimination, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f}));
  EXPECT_EQ(substitution, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  FreeRows(rows, 4);
}

// Progress counts rows, not nodes: marking a free column uses up no row. The value 1 can therefore
// come before the last node is solved, and must not be taken as the end.
TEST(SolverProgress, StandsStillWhileAFreeColumnIsMarked) {
  MatrixRow* rows = MakeRows({{2.0, 0.0, 4.0}, {0.0, 0.0, 0.0}});
  std::vector<NodeRecord> nodes(2);
  ForwardEliminate(rows, 2);
  std::vector<float> seen;
  BackSubstitute(rows, 2, nodes.data(), {nullptr, nullptr, Remember, &seen});
  // Drop row 1 (R = 1), mark column 1 free (R stays 0), solve node 0.
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f, 1.0f}));
  FreeRows(rows, 2);
}

}  // namespace
