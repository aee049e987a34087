/*
 * Packs a solve outcome into one byte string and unpacks it again. A fixed header carries the
 * scalars and the array lengths; the potentials, unrounded potentials, red sides and error text
 * follow in that order without separators. Both functions must keep this order, and the bytes are
 * in the machine's own representation, so writer and reader must share the same layout.
 */
#include "bench/outcome_codec.h"

#include <cstring>

namespace {

struct Header {
  std::int32_t ok;
  std::int32_t bandwidth;
  double seconds;
  float conductance;
  std::uint32_t potentialCount;
  std::uint32_t unroundedCount;
  std::uint32_t errorLength;
};

}  // namespace

std::string EncodeOutcome(const SolveOutcome& o) {
  const Header h{o.ok ? 1 : 0, o.bandwidth, o.seconds, o.conductance,
                 static_cast<std::uint32_t>(o.potentials.size()),
                 static_cast<std::uint32_t>(o.unroundedPotentials.size()), static_cast<std::uint32_t>(o.error.size())};
  std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
  bytes.append(reinterpret_cast<const char*>(o.potentials.data()), o.potentials.size() * sizeof(float));
  bytes.append(reinterpret_cast<const char*>(o.unroundedPotentials.data()),
               o.unroundedPotentials.size() * sizeof(double));
  // Present on every solved outcome, one per potential.
  if (o.redSides.size() == o.potentials.size()) {
    bytes.append(reinterpret_cast<const char*>(o.redSides.data()), o.redSides.size());
  } else {
    // The header has no count of its own for the sides, so zeros keep the length at one byte per
    // potential; decoding then yields zeros, not an empty array.
    bytes.append(o.potentials.size(), '\0');
  }
  bytes += o.error;
  return bytes;
}

bool DecodeOutcome(const std::string& bytes, SolveOutcome* o) {
  Header h;
  if (bytes.size() < sizeof h) return false;
  std::memcpy(&h, bytes.data(), sizeof h);
  const std::size_t floats = static_cast<std::size_t>(h.potentialCount) * sizeof(float);
  const std::size_t doubles = static_cast<std::size_t>(h.unroundedCount) * sizeof(double);
  const std::size_t sides = h.potentialCount;
  // The length must match exactly and is checked before o is written, so a rejected string leaves
  // o unchanged. With a 32-byte header, three potentials and nothing else take 32 + 12 + 3 = 47
  // bytes.
  if (bytes.size() != sizeof h + floats + doubles + sides + h.errorLength) return false;
  o->ok = h.ok != 0;
  o->bandwidth = h.bandwidth;
  o->seconds = h.seconds;
  o->conductance = h.conductance;
  o->potentials.resize(h.potentialCount);
  std::memcpy(o->potentials.data(), bytes.data() + sizeof h, floats);
  o->unroundedPotentials.resize(h.unroundedCount);
  std::memcpy(o->unroundedPotentials.data(), bytes.data() + sizeof h + floats, doubles);
  o->redSides.resize(sides);
  std::memcpy(o->redSides.data(), bytes.data() + sizeof h + floats + doubles, sides);
  o->error.assign(bytes, sizeof h + floats + doubles + sides, h.errorLength);
  return true;
}
