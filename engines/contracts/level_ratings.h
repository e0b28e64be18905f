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

inline constexpr std::array<MeasuredRating, 22> kMeasuredRatings = {{
    MeasuredRating{1, 576, 109, 233},
    MeasuredRating{2, 736, 102, 300},
    MeasuredRating{3, 853, 94, 324},
    MeasuredRating{4, 938, 87, 564},
    MeasuredRating{5, 1071, 84, 300},
    MeasuredRating{6, 1173, 60, 534},
    MeasuredRating{7, 1315, 58, 296},
    MeasuredRating{8, 1450, 43, 660},
    MeasuredRating{9, 1499, 43, 555},
    MeasuredRating{10, 1592, 51, 260},
    MeasuredRating{11, 1684, 37, 878},
    MeasuredRating{12, 1764, 48, 311},
    MeasuredRating{13, 1813, 44, 548},
    MeasuredRating{14, 1847, 56, 230},
    MeasuredRating{15, 1872, 49, 425},
    MeasuredRating{16, 1918, 60, 230},
    MeasuredRating{17, 1946, 51, 375},
    MeasuredRating{18, 1997, 56, 289},
    MeasuredRating{19, 2063, 59, 300},
    MeasuredRating{20, 2112, 60, 378},
    MeasuredRating{21, 2215, 76, 149},
    MeasuredRating{22, 2314, 61, 312},
}};

}  // namespace ladder
