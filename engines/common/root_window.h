// The root window of a lower level of play: each root move gets a bonus of
// 0..window, the same for that move in every iteration and re-search of one
// search, and the search plays the best sum. The salt, drawn once per search
// from the engine's own generator, makes the bonuses differ between searches.
#pragma once

#include <cstdint>

namespace chess {

// `moveKey` tells the root moves of a position apart.
inline std::int64_t RootWindowBonus(std::uint64_t salt, std::uint64_t moveKey, std::int64_t window) {
  if (window <= 0) return 0;
  std::uint64_t x = salt ^ (moveKey * 0x9e3779b97f4a7c15ULL);
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  x ^= x >> 31;
  return static_cast<std::int64_t>(x % static_cast<std::uint64_t>(window + 1));
}

}  // namespace chess
