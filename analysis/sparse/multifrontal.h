// The multifrontal Cholesky factorisation of the sparse engine.
#pragma once
#include <cstdint>

#include "analysis/node_table.h"
#include "analysis/solver_control.h"
#include "analysis/sparse/nested_dissection.h"

// What the symbolic pass finds before anything large is allocated. The
// order of front f is size[f] + its border; its factor columns are stored
// one after another from factorStart[f], column j from its diagonal down:
// order - j doubles, or for a leaf with a pattern the diagonal and the rows
// of column j's mask (leaf_patterns.h). A leaf's system is its pattern's,
// so the leaves of one pattern have the same columns and the same update
// matrix, bit for bit: the factor holds them once, where the pattern's
// first leaf is, and the pattern's other leaves take no room.
struct FrontStructure {
  std::int64_t* borderStart;  // fronts + 1 entries
  std::int32_t* border;       // per front, ascending: the positions above its
                              // subtree that its update matrix reaches
  std::int64_t* factorStart;  // fronts + 1 entries
  std::int32_t* pattern;        // per front: its leaf pattern, or -1 (dense columns)
  std::int32_t patterns;
  std::int64_t* patternStart;   // per pattern + 1: where its columns begin
  std::uint64_t* masks;         // per pattern and own column: the rows held
  std::uint64_t* couplings;     // per pattern and own column: the rows coupled below it
  std::uint8_t* degrees;        // per pattern and own column: its diagonal coefficient
  std::int32_t* patternLeaf;    // per pattern: its first leaf
  std::int32_t* patternLeaves;  // per pattern: how many leaves have it
  // Per pattern + 1: where its update matrix is kept while the fronts run,
  // for a pattern of several leaves (the others take no room).
  std::int64_t* sharedUpdateStart;
};

enum SparseOutcome {
  SPARSE_SOLVED,
  SPARSE_NO_MEMORY,
  SPARSE_ABANDONED,     // the control asked to stop
  SPARSE_NOT_POSITIVE,  // a pivot was not positive: the system was not definite
};

inline std::int32_t BorderSize(const FrontStructure& s, std::int32_t f) {
  return static_cast<std::int32_t>(s.borderStart[f + 1] - s.borderStart[f]);
}

// The front whose place in the factor holds f's columns: a leaf's
// pattern's first leaf, or f itself.
inline std::int32_t ColumnsOf(const FrontStructure& s, std::int32_t f) {
  return s.pattern[f] >= 0 ? s.patternLeaf[s.pattern[f]] : f;
}
// Where front f's columns begin in the factor, and where they end.
inline std::int64_t ColumnsStart(const FrontStructure& s, std::int32_t f) { return s.factorStart[ColumnsOf(s, f)]; }
inline std::int64_t ColumnsEnd(const FrontStructure& s, std::int32_t f) { return s.factorStart[ColumnsOf(s, f) + 1]; }
// Whether f is a leaf whose pattern other leaves have too: factored once
// for all of them (multifrontal.cpp).
inline bool SharesItsPattern(const FrontStructure& s, std::int32_t f) {
  return s.pattern[f] >= 0 && s.patternLeaves[s.pattern[f]] > 1;
}

// The symbolic pass: every front's border and, front by front as the
// borders are found, the leaves grouped from the bottom of the tree
// (leaf_groups.h), which then rewrites the tree's fronts; then the
// factor's layout. False when memory ran out (nothing of the structure is
// left allocated then, and the tree is fit only for release).
bool AnalyseFronts(EliminationTree* tree, const NodeRecord* nodes, FrontStructure* structure);
void ReleaseFrontStructure(FrontStructure* structure);

// Columns of a front factored as one panel before the rest of the front is
// updated; any width gives the same bits. Tests may change it.
extern std::int32_t g_panelColumns;
// From this largest order of a front on, the map of positions to a
// front's rows takes four bytes a position, not two; either gives the same
// bits. Tests may change it.
extern std::int32_t g_longRowOrder;
// Leaves with a pattern are factored only where it has rows (FactorLeaf,
// leaf_front.h); off, as dense fronts like every other front, built from
// the node table; either gives the same bits. Tests may change it.
extern bool g_sparseLeaves;
// From this order on, a front above the subtrees that the threads share
// shares each panel's update out among them by columns; any order gives
// the same bits. Tests may change it.
extern std::int32_t g_sharedFrontOrder;

// Factors the system of the unknowns of `tree` on up to `threads` threads
// (the calling one among them) into *factor, a block the caller releases.
// Phase 1's progress rises with the share of the work done.
SparseOutcome FactorFronts(const EliminationTree& tree, const FrontStructure& structure,
                           const NodeRecord* nodes, int threads, const SolverControl& control, double** factor);
