// Written by tools/levels/measure_levels.py from its last run; do not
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

inline constexpr std::array<MeasuredRating, 21> kMeasuredRatings = {{
    MeasuredRating{1, 590, 150, 112},
    MeasuredRating{2, 764, 133, 200},
    MeasuredRating{3, 834, 116, 252},
    MeasuredRating{4, 926, 100, 364},
    MeasuredRating{5, 1049, 96, 200},
    MeasuredRating{6, 1163, 75, 401},
    MeasuredRating{7, 1252, 63, 280},
    MeasuredRating{8, 1450, 48, 527},
    MeasuredRating{9, 1550, 59, 230},
    MeasuredRating{10, 1660, 50, 395},
    MeasuredRating{11, 1665, 48, 439},
    MeasuredRating{12, 1738, 54, 260},
    MeasuredRating{13, 1762, 51, 422},
    MeasuredRating{14, 1815, 59, 230},
    MeasuredRating{15, 1851, 51, 425},
    MeasuredRating{16, 1904, 61, 230},
    MeasuredRating{17, 1936, 53, 375},
    MeasuredRating{18, 1998, 57, 289},
    MeasuredRating{19, 2079, 61, 300},
    MeasuredRating{20, 2144, 67, 239},
    MeasuredRating{21, 2313, 68, 190},
}};

}  // namespace ladder
