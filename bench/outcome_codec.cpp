#include "bench/outcome_codec.h"

#include <cstring>

namespace {

struct Header {
  std::int32_t ok;
  std::int32_t bandwidth;
  double seconds;
  float conductance;
  std::uint32_t potentialCount;
  std::uint32_t errorLength;
};

}  // namespace

std::string EncodeOutcome(const SolveOutcome& o) {
  const Header h{o.ok ? 1 : 0, o.bandwidth, o.seconds, o.conductance,
                 static_cast<std::uint32_t>(o.potentials.size()), static_cast<std::uint32_t>(o.error.size())};
  std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
  bytes.append(reinterpret_cast<const char*>(o.potentials.data()), o.potentials.size() * sizeof(float));
  bytes += o.error;
  return bytes;
}

bool DecodeOutcome(const std::string& bytes, SolveOutcome* o) {
  Header h;
  if (bytes.size() < sizeof h) return false;
  std::memcpy(&h, bytes.data(), sizeof h);
  const std::size_t floats = static_cast<std::size_t>(h.potentialCount) * sizeof(float);
  if (bytes.size() != sizeof h + floats + h.errorLength) return false;
  o->ok = h.ok != 0;
  o->bandwidth = h.bandwidth;
  o->seconds = h.seconds;
  o->conductance = h.conductance;
  o->potentials.resize(h.potentialCount);
  std::memcpy(o->potentials.data(), bytes.data() + sizeof h, floats);
  o->error.assign(bytes, sizeof h + floats, h.errorLength);
  return true;
}
