// Written by tools/levels/measure_levels.py from its last full run; do not
// edit by hand.
#pragma once

#include <array>
#include <cstdint>

namespace ladder {

struct MeasuredRating {
  std::int64_t level;
  std::int64_t rating;  // Elo on Stockfish's UCI_Elo scale
  std::int64_t error;   // half-width of the 95 % interval
  std::int64_t games;   // games the level played in the run
};

inline constexpr std::array<MeasuredRating, 0> kMeasuredRatings = {};

}  // namespace ladder
