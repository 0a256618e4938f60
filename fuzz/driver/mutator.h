#pragma once

#include <random>
#include <string>
#include <vector>

#include "fuzz/driver/fuzz_target.h"

namespace fuzz {

// Byte-level mutations of one input, with splices of the pool and the
// target's tokens and nestings. Deterministic for a given seed.
class Mutator {
 public:
  Mutator(const Target& target, std::uint64_t seed, std::size_t maxLength)
      : target_(target), rng_(seed), maxLength_(maxLength) {}

  std::string mutate(const std::string& input, const std::vector<std::string>& pool);
  std::size_t below(std::size_t n) { return n == 0 ? 0 : rng_() % n; }

 private:
  void once(std::string& s, const std::vector<std::string>& pool);
  void nest(std::string& s);

  const Target& target_;
  std::mt19937_64 rng_;
  std::size_t maxLength_;
};

}  // namespace fuzz
