// Engine 3's pseudo-random generator, behind the evaluation noise: seeded
// with 12345; the adapter advances it by the clock's seconds so games differ.
#pragma once

#include <cstdint>
#include <functional>
#include <random>

namespace gorvel {

class GorvelRandom {
 public:
  explicit GorvelRandom(std::uint64_t seed = 12345) : engine_(seed) {}

  // Uniform integer in 0..range-1.
  int Next(int range) {
    if (source) return source(range);
    return static_cast<int>(engine_() % static_cast<std::uint64_t>(range));
  }

  void Advance(std::int64_t draws) {
    for (std::int64_t i = 0; i < draws; ++i) engine_();
  }

  void Reseed(std::uint64_t seed) { engine_.seed(seed); }

  // Replaces the generator when set; tests use it to choose the numbers.
  std::function<int(int)> source;

 private:
  std::mt19937_64 engine_;
};

}  // namespace gorvel
