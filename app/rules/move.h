// A move as coordinates name it: the from and to squares (a1 = 0, h1 = 7,
// a8 = 56, h8 = 63) and, for a promotion, the piece the pawn becomes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rules {

struct Move {
  int from = 0;
  int to = 0;
  char promotion = 0;  // 'q', 'r', 'b', 'n', or 0 for none

  friend bool operator==(const Move&, const Move&) = default;
};

// "e2e4", or "e7e8n" with the promotion letter.
std::string ToCoordinates(const Move& move);

// The move a coordinate text names ("g1f3", "e7e8n"); nothing for any other
// text. Says nothing about whether the move is legal.
std::optional<Move> ParseCoordinates(std::string_view text);

}  // namespace rules
