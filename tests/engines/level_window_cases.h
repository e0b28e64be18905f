// Positions with one move far better than every other: a lower level's
// window must never choose another there.
#pragma once

namespace levelcases {

struct OnlyMove {
  const char* what;
  const char* fen;
  const char* move;
};

inline constexpr OnlyMove kOnlyMoves[] = {
    {"a queen for nothing", "4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", "e4d5"},
    {"a mate in one", "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5Q2/PPPP1PPP/RNB1K1NR w KQkq - 4 4", "f3f7"},
};

}  // namespace levelcases
