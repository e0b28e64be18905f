// Coordinate move text as the UCI protocol writes it: the from and to squares
// and, for a promotion, the new piece's letter ("e2e4", "e7e8q"). These checks
// are only of the form; whether the move is legal is the engine's to say.
#pragma once

#include <string>
#include <string_view>

#include "engines/common/square_name.h"

namespace chess {

constexpr std::string_view kPromotionLetters = "qrbn";

// 'q', 'r', 'b' or 'n'; not 0, which kPromotionLetters' find would not tell.
constexpr bool IsPromotionLetter(char c) { return c != 0 && kPromotionLetters.find(c) != std::string_view::npos; }

constexpr bool WellFormedMoveText(std::string_view text) {
  if (text.size() != 4 && text.size() != 5) return false;
  if (ParseSquare(text.substr(0, 2)) < 0 || ParseSquare(text.substr(2, 2)) < 0) return false;
  return text.size() == 4 || kPromotionLetters.find(text[4]) != std::string_view::npos;
}

// The refusals every engine gives for a move of a move list.
inline std::string MalformedMoveError(std::string_view text) { return "malformed move '" + std::string(text) + "'"; }
inline std::string IllegalMoveError(std::string_view text, bool promotionLetterMissing = false) {
  return "illegal move '" + std::string(text) + "'" +
         (promotionLetterMissing ? " (a promotion needs its piece letter)" : "");
}

}  // namespace chess
