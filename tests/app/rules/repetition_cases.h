// Positions that repeat, or seem to, by the rules of chess: the same side to
// move, the same pieces on the same squares, the same castling rights and
// the same legal en-passant capture. The rules and the referee both answer
// them.
#pragma once

#include <vector>

namespace rules_test {

struct RepetitionCase {
  const char* what;
  const char* fen;  // "" for the standard start
  std::vector<const char*> moves;
  int count;  // occurrences of the last position
};

inline const std::vector<RepetitionCase>& RepetitionCases() {
  static const std::vector<const char*> kingsAround = {"c7c5", "a5a4", "e8d8", "a4a5", "d8e8",
                                                       "a5a4", "e8d8", "a4a5", "d8e8"};
  static const std::vector<RepetitionCase> cases = {
      {"rooks out and back: the first position still had its castling rights",
       "",
       {"g1f3", "g8f6", "h1g1", "h8g8", "g1h1", "g8h8", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"},
       2},
      {"kings out and back lose their rights on the first step",
       "",
       {"e2e4", "e7e5", "e1e2", "e8e7", "e2e1", "e7e8", "e1e2", "e8e7", "e2e1", "e7e8"},
       2},
      {"two rooks that changed places leave the position as it was",
       "4k3/8/8/8/8/8/8/R1R1K3 w - - 0 1",
       {"a1a2", "e8d8", "c1a1", "d8e8", "a2c2", "e8d8", "c2c1", "d8e8", "a1a2", "e8d8", "c1a1", "d8e8", "a2c2", "e8d8",
        "c2c1", "d8e8"},
       3},
      {"an en-passant capture possible the first time only",
       "",
       {"e2e4", "g8f6", "e4e5", "d7d5", "g1f3", "f6g8", "f3g1", "g8f6", "g1f3", "f6g8", "f3g1", "g8f6"},
       2},
      {"a pinned pawn cannot take en passant", "4k3/2p5/8/KP5r/8/8/8/8 b - - 0 1", kingsAround, 3},
      {"without the pin it can", "4k3/2p5/8/KP6/8/8/8/8 b - - 0 1", kingsAround, 2},
  };
  return cases;
}

}  // namespace rules_test
