// Positions for the root window of a lower level: one move far better than
// every other, which no window may give away, and one move better than
// every other by a margin that each engine's test sets its window just below.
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

// The best move takes a free pawn or a free knight; every other move leaves
// it be. How far it stands above the next best is each engine's own
// judgement, at each depth.
struct NearBest {
  const char* what;
  const char* fen;
  const char* move;
};

inline constexpr NearBest kFreePawn = {"a free pawn", "r3k2r/ppp2ppp/8/3p4/4P3/8/PPP2PPP/R3K2R w - - 0 1", "e4d5"};
inline constexpr NearBest kFreeKnight = {"a free knight", "4k3/pp6/8/3n4/4P3/8/PP6/4K3 w - - 0 1", "e4d5"};

}  // namespace levelcases
