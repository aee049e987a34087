// The engines against each other on small pictures drawn from the input:
// the exact engine bit for bit the literal elimination on every vector
// width, the sparse engine the same bits on 1, 2 and 3 threads, every
// vector width and panel width and, wherever a potential is valid, within
// 1e-9 of the exact engine, both calling the same squares separate.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "analysis/conductor_grid.h"
#include "analysis/evaluation.h"
#include "analysis/exact/exact_engine.h"
#include "analysis/exact/system_assembly.h"
#include "analysis/node_table.h"
#include "analysis/potential_scale.h"
#include "analysis/solver_heap.h"
#include "analysis/sparse/multifrontal.h"
#include "analysis/sparse/sparse_engine.h"
#include "analysis/vector_width.h"
#include "fuzz/require.h"
#include "image/image_surface.h"
#include "tests/reference/literal_solver.h"

namespace {

constexpr std::int32_t kMaxWidth = 24;
constexpr std::size_t kMaxPixels = 256;  // the literal elimination is cubic

constexpr VectorWidth kWidths[] = {VECTOR_2, VECTOR_4, VECTOR_8};

// Ways the sparse engine may run besides its first (one thread, the widest
// vectors, its own panels); none may change a bit. Panels of 1 and 7
// columns, and every front's update shared out among the threads, reach
// the paths that larger pictures take. 0: the engine's own setting.
struct SparseSetting {
  int threads;
  VectorWidth width;
  std::int32_t panelColumns;
  std::int32_t sharedFrontOrder;
};
constexpr SparseSetting kSparseSettings[] = {
    {2, VECTOR_WIDEST, 0, 0}, {3, VECTOR_WIDEST, 0, 0}, {2, VECTOR_WIDEST, 1, 1}, {3, VECTOR_WIDEST, 7, 1},
    {1, VECTOR_2, 7, 0},      {3, VECTOR_4, 1, 1},      {2, VECTOR_8, 0, 1},
};

std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | g << 8 | b << 16; }

// Low three bits the class, the rest a level 0..31 that varies the colour
// within it: two eighths insulator (the darkest at the threshold's edge),
// four conductor of every brightness, one red, one blue terminal.
std::uint32_t PixelColour(std::uint8_t byte) {
  const std::uint32_t level = byte >> 3;
  switch (byte & 7) {
    case 0:
    case 1: return level == 31 ? Rgb(17, 17, 16) : Rgb(level / 2, level / 2, level / 2);
    case 6: return Rgb(128 + level * 4, level * 2, level * 2);
    case 7: return Rgb(level * 2, level * 2, 128 + level * 4);
    default: {
      const std::uint32_t v = 17 + level * 7;
      return (byte & 1) != 0 ? Rgb(v / 2, v, v / 2) : Rgb(v, v, v);
    }
  }
}

// The first byte picks the width, every further byte is a pixel, row by
// row; a last row left short is insulator.
bool DrawPicture(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return false;
  const std::int32_t width = 1 + data[0] % kMaxWidth;
  const std::size_t pixels = size - 1 < kMaxPixels ? size - 1 : kMaxPixels;
  const auto height = static_cast<std::int32_t>((pixels + width - 1) / width);
  Require(CreateSurface(g_leftImage, width, height), "a small surface not created");
  for (std::size_t i = 0; i < pixels; ++i) {
    WritePixel(g_leftImage, static_cast<std::int32_t>(i % width), static_cast<std::int32_t>(i / width),
                PixelColour(data[1 + i]));
  }
  return true;
}

std::uint32_t Bits(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

std::uint64_t Bits(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

using Table = std::vector<NodeRecord>;

Table SolvedLiterally(const Table& nodes) {
  Table solved = nodes;
  const auto n = static_cast<std::int32_t>(solved.size());
  MatrixRow* rows = AssembleSystem(solved.data(), n);
  Require(rows != nullptr, "a small system not assembled");
  LiteralForwardEliminate(rows, n);
  LiteralBackSubstitute(rows, n, solved.data());
  ReleaseRows(rows, n);
  return solved;
}

Table SolvedExactly(const Table& nodes) {
  Table solved = nodes;
  Require(SolveExact(solved.data(), static_cast<std::int32_t>(solved.size()), SolverControl{}) == OUTCOME_SOLVED,
          "the exact engine did not solve a small picture");
  return solved;
}

void RequireSameBits(const Table& exact, const Table& literal) {
  for (std::size_t k = 0; k < exact.size(); ++k) {
    Require(Bits(exact[k].potential) == Bits(literal[k].potential),
            "the exact engine differs from the literal elimination");
  }
}

struct SparseRun {
  Table nodes;
  std::vector<double> unrounded;
};

SparseRun SolvedSparsely(const ConductorGrid* grid, const Table& nodes, int threads) {
  SparseRun run{nodes, std::vector<double>(nodes.size())};
  Require(SolveSparse(grid, run.nodes.data(), static_cast<std::int32_t>(nodes.size()), threads, SolverControl{},
                      run.unrounded.data()) == OUTCOME_SOLVED,
          "the sparse engine did not solve a small picture");
  return run;
}

SparseRun SolvedSparsely(const ConductorGrid* grid, const Table& nodes, const SparseSetting& setting) {
  const std::int32_t panelColumns = g_panelColumns, sharedFrontOrder = g_sharedFrontOrder;
  if (setting.panelColumns != 0) g_panelColumns = setting.panelColumns;
  if (setting.sharedFrontOrder != 0) g_sharedFrontOrder = setting.sharedFrontOrder;
  ForceVectorWidth(setting.width);
  SparseRun run = SolvedSparsely(grid, nodes, setting.threads);
  ForceVectorWidth(VECTOR_WIDEST);
  g_panelColumns = panelColumns;
  g_sharedFrontOrder = sharedFrontOrder;
  return run;
}

void RequireSameBits(const SparseRun& a, const SparseRun& b) {
  for (std::size_t k = 0; k < a.nodes.size(); ++k) {
    Require(Bits(a.nodes[k].potential) == Bits(b.nodes[k].potential) && Bits(a.unrounded[k]) == Bits(b.unrounded[k]),
            "the sparse engine's bits depend on its threads, vectors or panels");
  }
}

// The exact engine's float is the rounding of something within 1e-9 of
// the sparse engine's unrounded potential; rounding to float is monotone.
bool WithinTolerance(float exact, double sparse) {
  return static_cast<float>(sparse - 1e-9) <= exact && exact <= static_cast<float>(sparse + 1e-9);
}

void Compare(const ConductorGrid* grid, const Table& nodes) {
  const auto n = static_cast<std::int32_t>(nodes.size());
  const Table literal = SolvedLiterally(nodes);
  Table exact = SolvedExactly(nodes);
  RequireSameBits(exact, literal);
  for (const VectorWidth width : kWidths) {
    if (!VectorWidthSupported(width)) continue;
    ForceVectorWidth(width);
    const Table narrower = SolvedExactly(nodes);
    ForceVectorWidth(VECTOR_WIDEST);
    RequireSameBits(narrower, literal);
  }
  SparseRun sparse = SolvedSparsely(grid, nodes, 1);
  for (const SparseSetting& setting : kSparseSettings) {
    if (VectorWidthSupported(setting.width)) RequireSameBits(sparse, SolvedSparsely(grid, nodes, setting));
  }

  const float exactConductance = EvaluatePotentials(exact.data(), n);
  const float sparseConductance = EvaluatePotentials(sparse.nodes.data(), n);
  Require(std::isfinite(exactConductance) && exactConductance >= 0.0f, "exact conductance not finite or negative");
  Require(std::isfinite(sparseConductance) && sparseConductance >= 0.0f, "sparse conductance not finite or negative");
  for (std::int32_t k = 0; k < n; ++k) {
    const bool exactSeparate = IsSeparateConductor(exact[k].potential);
    Require(exactSeparate == IsSeparateConductor(sparse.nodes[k].potential),
            "the engines disagree on which squares are separate");
    if (!exactSeparate) {
      Require(WithinTolerance(exact[k].potential, sparse.unrounded[k]), "the engines differ by more than 1e-9");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (const VectorWidth width : kWidths) {
    if (!VectorWidthSupported(width)) std::printf("SKIPPED: vector width %d, not run by this processor\n", width);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!DrawPicture(data, size)) return 0;
  ConductorGrid* grid = BuildConductorGrid();
  if (grid != nullptr) {
    NodeRecord* table = BuildNodeTable(grid);
    Require(table != nullptr, "a small node table not built");
    Compare(grid, Table(table, table + grid->nodeCount));
    ReleaseSolverBlock(table);
    std::free(grid);
  }
  DestroySurface(g_leftImage);
  return 0;
}
