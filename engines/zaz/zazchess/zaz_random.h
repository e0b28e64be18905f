// The shared pseudo-random generator of the ZAZ engine: seeded with 12345 at
// first use; the adapter advances it by the clock's seconds so games differ.
#pragma once

#include <cstdint>
#include <functional>
#include <random>

namespace zaz {

class ZazRandom {
 public:
  explicit ZazRandom(std::uint64_t seed = 12345) : engine_(seed) {}

  // Uniform integer in 0..range-1.
  std::int64_t Next(std::int64_t range) {
    if (source) return source(range);
    return static_cast<std::int64_t>(engine_() % static_cast<std::uint64_t>(range));
  }

  void Advance(std::int64_t draws) {
    for (std::int64_t i = 0; i < draws; ++i) engine_();
  }

  void Reseed(std::uint64_t seed) { engine_.seed(seed); }

  // Replaces the generator when set; tests use it to choose the numbers.
  std::function<std::int64_t(std::int64_t)> source;

 private:
  std::mt19937_64 engine_;
};

}  // namespace zaz
