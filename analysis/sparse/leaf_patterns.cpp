#include "analysis/sparse/leaf_patterns.h"

#include <algorithm>
#include <cstring>

#include "analysis/solver_heap.h"

namespace {

// Every bit of every column reaches the low bits that pick the slot: the
// couplings differ mostly in their high bits (the border rows).
std::uint64_t Hash(const std::uint64_t* couplings, const std::uint8_t* degrees, std::int32_t count) {
  std::uint64_t hash = static_cast<std::uint64_t>(count);
  for (std::int32_t i = 0; i < count; ++i) {
    std::uint64_t m = couplings[i] + 0x9E3779B97F4A7C15u * static_cast<std::uint64_t>(i + 1) +
                      0xD6E8FEB86659FD93u * degrees[i];
    m = (m ^ (m >> 30)) * 0xBF58476D1CE4E5B9u;
    m = (m ^ (m >> 27)) * 0x94D049BB133111EBu;
    hash ^= m ^ (m >> 31);
  }
  return hash;
}

std::int32_t FirstSlot(const PatternBook& book, const std::uint64_t* couplings, const std::uint8_t* degrees,
                       std::int32_t own) {
  return static_cast<std::int32_t>(Hash(couplings, degrees, own) & static_cast<std::uint64_t>(book.slots - 1));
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
    std::int32_t slot = FirstSlot(*book, book->couplings + book->start[p], book->degrees + book->start[p], own);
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
  book->couplings = Take<std::uint64_t>(columns);
  book->degrees = Take<std::uint8_t>(columns);
  if (book->table == nullptr || book->start == nullptr || book->couplings == nullptr || book->degrees == nullptr) {
    ReleasePatternBook(book);
    return false;
  }
  std::fill(book->table, book->table + book->slots, -1);
  book->start[0] = 0;
  return true;
}

std::int32_t FileLeafPattern(PatternBook* book, const std::uint64_t* couplings, const std::uint8_t* degrees,
                             std::int32_t own) {
  std::int32_t slot = FirstSlot(*book, couplings, degrees, own);
  for (; book->table[slot] >= 0; slot = (slot + 1) & (book->slots - 1)) {
    const std::int32_t p = book->table[slot];
    const std::int64_t at = book->start[p];
    if (book->start[p + 1] - at == own &&
        std::memcmp(book->couplings + at, couplings, static_cast<std::size_t>(own) * sizeof(std::uint64_t)) == 0 &&
        std::memcmp(book->degrees + at, degrees, static_cast<std::size_t>(own)) == 0) {
      return p;
    }
  }
  const std::int32_t p = book->count++;
  const std::int64_t at = book->start[p];
  std::memcpy(book->couplings + at, couplings, static_cast<std::size_t>(own) * sizeof(std::uint64_t));
  std::memcpy(book->degrees + at, degrees, static_cast<std::size_t>(own));
  book->start[p + 1] = at + own;
  book->table[slot] = p;
  if (2 * book->count > book->slots && !GrowTable(book)) return -1;
  return p;
}

bool ClosePatternBook(PatternBook* book, FrontStructure* s) {
  const std::int64_t columns = book->start[book->count];
  s->patternStart = Take<std::int64_t>(static_cast<std::int64_t>(book->count) + 1);
  s->masks = Take<std::uint64_t>(columns);
  const bool ok = s->patternStart != nullptr && s->masks != nullptr;
  if (ok) {
    s->patterns = book->count;
    std::memcpy(s->patternStart, book->start, static_cast<std::size_t>(book->count + 1) * sizeof(std::int64_t));
    // The pools are handed over as they are: beyond the patterns filed,
    // their room was never touched and takes no memory.
    s->couplings = book->couplings;
    s->degrees = book->degrees;
    book->couplings = nullptr;
    book->degrees = nullptr;
    std::memcpy(s->masks, s->couplings, static_cast<std::size_t>(columns) * sizeof(std::uint64_t));
    // Eliminating column j couples the rows below it to each other. Its
    // first row r (its parent in the elimination tree) takes them all; r's
    // own elimination hands them on, so r is the only column to tell.
    for (std::int32_t p = 0; p < book->count; ++p) {
      std::uint64_t* masks = s->masks + book->start[p];
      const std::int32_t own = static_cast<std::int32_t>(book->start[p + 1] - book->start[p]);
      for (std::int32_t j = 0; j < own; ++j) {
        const std::uint64_t rows = masks[j];
        if (rows == 0) continue;
        const int r = __builtin_ctzll(rows);
        if (r < own) masks[r] |= rows & (rows - 1);
      }
    }
  }
  ReleasePatternBook(book);
  return ok;
}

void ReleasePatternBook(PatternBook* book) {
  Release(book->degrees);
  Release(book->couplings);
  Release(book->start);
  Release(book->table);
  *book = PatternBook{};
}
