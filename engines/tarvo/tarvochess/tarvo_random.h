// The Tarvo engine's own pseudo-random source: the position keys, the random
// opening and the evaluation's noise draw from it. Seeded by the owner, so
// tests are reproducible and the game differs from run to run.
#pragma once

#include <cstdint>
#include <functional>
#include <random>

namespace tarvo {

class TarvoRandom {
 public:
  explicit TarvoRandom(std::uint64_t seed) : engine_(seed) {}

  // A seed from the platform's randomness, for play.
  static std::uint64_t PlatformSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
  }

  // Uniform integer in 0..range-1.
  std::int64_t Next(std::int64_t range) {
    if (source) return source(range);
    return static_cast<std::int64_t>(engine_() % static_cast<std::uint64_t>(range));
  }

  // One draw in 0..4294967294, the unit the key table is built from.
  std::uint64_t Next32() { return engine_() % 4294967295ULL; }

  void Advance(std::int64_t draws) {
    for (std::int64_t i = 0; i < draws; ++i) engine_();
  }

  // Replaces Next when set; tests use it to choose the numbers.
  std::function<std::int64_t(std::int64_t)> source;

 private:
  std::mt19937_64 engine_;
};

}  // namespace tarvo
