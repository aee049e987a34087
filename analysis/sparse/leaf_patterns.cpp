#include "analysis/sparse/leaf_patterns.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "analysis/solver_heap.h"
#include "analysis/sparse/front_kernels.h"

namespace {

// Every bit of every mask reaches the low bits that pick the slot: the
// masks differ mostly in their high bits (the border rows).
std::uint64_t Hash(const std::uint64_t* masks, std::int32_t count) {
  std::uint64_t hash = static_cast<std::uint64_t>(count);
  for (std::int32_t i = 0; i < count; ++i) {
    std::uint64_t m = masks[i] + 0x9E3779B97F4A7C15u * static_cast<std::uint64_t>(i + 1);
    m = (m ^ (m >> 30)) * 0xBF58476D1CE4E5B9u;
    m = (m ^ (m >> 27)) * 0x94D049BB133111EBu;
    hash ^= m ^ (m >> 31);
  }
  return hash;
}

std::int32_t FirstSlot(const PatternBook& book, const std::uint64_t* masks, std::int32_t own) {
  return static_cast<std::int32_t>(Hash(masks, own) & static_cast<std::uint64_t>(book.slots - 1));
}

// Twice the slots, every pattern filed again.
bool GrowTable(PatternBook* book) {
  const std::int32_t slots = book->slots * 2;
  auto* table = Take<std::int32_t>(slots);
  if (table == nullptr) return false;
  std::fill(table, table + slots, -1);
  Release(book->table);
  book->table = table;
  book->slots = slots;
  for (std::int32_t p = 0; p < book->count; ++p) {
    const std::int32_t own = static_cast<std::int32_t>(book->start[p + 1] - book->start[p]);
    std::int32_t slot = FirstSlot(*book, book->pool + book->start[p], own);
    while (table[slot] >= 0) slot = (slot + 1) & (slots - 1);
    table[slot] = p;
  }
  return true;
}

}  // namespace

bool OpenPatternBook(PatternBook* book, std::int32_t leaves, std::int64_t columns) {
  *book = PatternBook{};
  book->slots = 512;
  book->table = Take<std::int32_t>(book->slots);
  // Only the patterns met are written: the rest of this room is never touched.
  book->start = Take<std::int64_t>(static_cast<std::int64_t>(leaves) + 1);
  book->pool = Take<std::uint64_t>(columns);
  if (book->table == nullptr || book->start == nullptr || book->pool == nullptr) {
    ReleasePatternBook(book);
    return false;
  }
  std::fill(book->table, book->table + book->slots, -1);
  book->start[0] = 0;
  return true;
}

std::int32_t FileLeafPattern(PatternBook* book, std::uint64_t* masks, std::int32_t own) {
  // Eliminating column j couples the rows below it to each other. Its first
  // row p (its parent in the elimination tree) takes them all; p's own
  // elimination hands them on, so p is the only column to tell.
  for (std::int32_t j = 0; j < own; ++j) {
    const std::uint64_t rows = masks[j];
    if (rows == 0) continue;
    const int p = __builtin_ctzll(rows);
    if (p < own) masks[p] |= rows & (rows - 1);
  }
  const std::size_t bytes = static_cast<std::size_t>(own) * sizeof(std::uint64_t);
  std::int32_t slot = FirstSlot(*book, masks, own);
  for (; book->table[slot] >= 0; slot = (slot + 1) & (book->slots - 1)) {
    const std::int32_t p = book->table[slot];
    if (book->start[p + 1] - book->start[p] == own && std::memcmp(book->pool + book->start[p], masks, bytes) == 0) {
      return p;
    }
  }
  const std::int32_t p = book->count++;
  std::memcpy(book->pool + book->start[p], masks, bytes);
  book->start[p + 1] = book->start[p] + own;
  book->table[slot] = p;
  if (2 * book->count > book->slots && !GrowTable(book)) return -1;
  return p;
}

void CompressColumns(const double* front, std::int64_t ld, const std::uint64_t* masks, std::int32_t own,
                     double* held) {
  for (std::int32_t j = 0; j < own; ++j) {
    const double* column = FrontColumn(front, ld, j);
    *held++ = column[j];
    for (std::uint64_t rows = masks[j]; rows != 0; rows &= rows - 1) *held++ = column[__builtin_ctzll(rows)];
  }
}

void ClearLeaf(double* front, std::int64_t ld, const std::uint64_t* masks, std::int32_t own, std::int32_t order) {
  for (std::int32_t j = 0; j < own; ++j) {
    double* column = FrontColumn(front, ld, j);
    column[j] = 0.0;
    for (std::uint64_t rows = masks[j]; rows != 0; rows &= rows - 1) column[__builtin_ctzll(rows)] = 0.0;
  }
  // The update matrix's columns follow each other to the front's end.
  double* update = FrontColumn(front, ld, own) + FirstStoredRow(own);
  std::memset(update, 0, static_cast<std::size_t>(FrontSize(order) - ColumnsBefore(ld, own)) * sizeof(double));
}

bool FactorLeaf(double* front, std::int64_t ld, const std::uint64_t* masks, std::int32_t own, std::int32_t order) {
  double* columns[PATTERN_ORDER];
  for (std::int32_t k = 0; k < order; ++k) columns[k] = FrontColumn(front, ld, k);
  for (std::int32_t j = 0; j < own; ++j) {
    double* column = columns[j];
    const double pivot = column[j];
    if (!(pivot > 0.0)) return false;
    const double root = std::sqrt(pivot);
    column[j] = root;
    const double inverse = 1.0 / root;
    for (std::uint64_t rows = masks[j]; rows != 0; rows &= rows - 1) {
      const int i = __builtin_ctzll(rows);
      column[i] = column[i] * inverse;
    }
    // Column k of the pattern takes the rows from k down.
    for (std::uint64_t rows = masks[j]; rows != 0; rows &= rows - 1) {
      const int k = __builtin_ctzll(rows);
      double* later = columns[k];
      const double scale = column[k];
      for (std::uint64_t below = rows; below != 0; below &= below - 1) {
        const int i = __builtin_ctzll(below);
        later[i] = later[i] - column[i] * scale;
      }
    }
  }
  return true;
}

bool ClosePatternBook(PatternBook* book, FrontStructure* s) {
  s->patternStart = Take<std::int64_t>(static_cast<std::int64_t>(book->count) + 1);
  s->masks = Take<std::uint64_t>(book->start[book->count]);
  const bool ok = s->patternStart != nullptr && s->masks != nullptr;
  if (ok) {
    std::memcpy(s->patternStart, book->start, static_cast<std::size_t>(book->count + 1) * sizeof(std::int64_t));
    std::memcpy(s->masks, book->pool, static_cast<std::size_t>(book->start[book->count]) * sizeof(std::uint64_t));
  }
  ReleasePatternBook(book);
  return ok;
}

void ReleasePatternBook(PatternBook* book) {
  Release(book->pool);
  Release(book->start);
  Release(book->table);
  *book = PatternBook{};
}
