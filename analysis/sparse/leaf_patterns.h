// The row patterns of the leaves (leaf_groups.h). A leaf is built in a
// dense front like every other, but about half of what its columns would
// hold is zero whatever the values: its unknowns are a small patch of the
// picture, coupled to each other and to its border only along the lattice.
// The factor keeps of a leaf's column its diagonal and the rows below it
// that the elimination reaches, and only those are computed; the leaf's
// pattern says which, one bit a row of the front (its own unknowns first,
// then its border). The pattern also keeps the leaf's system: per column
// the rows below it that its unknown is coupled to and its diagonal
// coefficient, so that a leaf is built without reading the node table.
// Leaves of one shape share one pattern, so the patterns take next to no
// memory.
//
// A row left out is an exact zero of the dense front (every product that
// reaches it has a zero factor), and the factorisation and the solves that
// skip it meet the other values in the same order: subtracting or adding
// that zero would change nothing, as no value or running sum is ever -0.
// The bits do not change.
#pragma once
#include <cstdint>

#include "analysis/sparse/multifrontal.h"

// Leaves up to this order have a pattern (a bit per row); larger ones are
// stored dense.
constexpr std::int32_t PATTERN_ORDER = 64;

// The patterns the symbolic pass has met so far, each once.
struct PatternBook {
  std::int32_t count = 0;
  std::int32_t slots = 0;
  std::int32_t* table = nullptr;   // slots: pattern by hash, -1 free; at most half full
  std::int64_t* start = nullptr;   // count + 1 used: where each pattern's columns begin in the pools
  std::uint64_t* couplings = nullptr;
  std::uint8_t* degrees = nullptr;
};

// Room for up to `leaves` patterns of `columns` columns in all. False when
// memory ran out (nothing is left allocated then).
bool OpenPatternBook(PatternBook* book, std::int32_t leaves, std::int64_t columns);
// The number of the pattern of a leaf with `own` unknowns whose unknown j
// is coupled to the rows of couplings[j] below it and has the diagonal
// coefficient degrees[j] (its conducting and terminal neighbours), filed
// if new. -1 when memory ran out.
std::int32_t FileLeafPattern(PatternBook* book, const std::uint64_t* couplings, const std::uint8_t* degrees,
                             std::int32_t own);
// Hands the patterns over to structure->patternStart, couplings and
// degrees, with the masks of the rows their elimination reaches; what is
// left of the book is released either way. False when memory ran out.
bool ClosePatternBook(PatternBook* book, FrontStructure* structure);
void ReleasePatternBook(PatternBook* book);

// The rows a mask holds. Spelled out: the processors the program must run
// on need not count bits in one instruction, and the library call would
// cost more than this.
inline std::int32_t CountRows(std::uint64_t mask) {
  mask = mask - ((mask >> 1) & 0x5555555555555555u);
  mask = (mask & 0x3333333333333333u) + ((mask >> 2) & 0x3333333333333333u);
  mask = (mask + (mask >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<std::int32_t>((mask * 0x0101010101010101u) >> 56);
}

// The rows below r (the low r bits of a mask).
inline std::uint64_t RowsBelow(std::int32_t r) {
  return r >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << r) - 1;
}

// Front f's masks, one per own column (bit r: row r is held), or null when
// its columns are dense.
inline const std::uint64_t* ColumnMasks(const FrontStructure& s, std::int32_t f) {
  const std::int32_t p = s.pattern[f];
  return p < 0 ? nullptr : s.masks + s.patternStart[p];
}

// A leaf's system, one entry per own column: the rows below the column's
// unknown that it is coupled to, and its diagonal coefficient.
inline const std::uint64_t* ColumnCouplings(const FrontStructure& s, std::int32_t f) {
  return s.couplings + s.patternStart[s.pattern[f]];
}
inline const std::uint8_t* ColumnDegrees(const FrontStructure& s, std::int32_t f) {
  return s.degrees + s.patternStart[s.pattern[f]];
}

// Doubles that column j of a front of `order` holds: its diagonal and the
// rows below it, all of them or those of its mask.
inline std::int64_t ColumnLength(const std::uint64_t* masks, std::int32_t order, std::int32_t j) {
  return masks == nullptr ? order - j : 1 + CountRows(masks[j]);
}
