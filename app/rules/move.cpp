/*
 * Converts moves to and from coordinate text such as "e7e8n".
 */
#include "app/rules/move.h"

#include "engines/common/move_text.h"
#include "engines/common/square_name.h"

namespace rules {

std::string ToCoordinates(const Move& move) {
  std::string s = chess::SquareName(move.from) + chess::SquareName(move.to);
  if (move.promotion != 0) s += move.promotion;
  return s;
}

std::optional<Move> ParseCoordinates(std::string_view text) {
  if (!chess::WellFormedMoveText(text)) return std::nullopt;
  // The shape was checked above, so the squares can be cut at fixed offsets; whether the move is
  // legal is not asked here.
  Move move{chess::ParseSquare(text.substr(0, 2)), chess::ParseSquare(text.substr(2, 2))};
  if (text.size() == 5) move.promotion = text[4];
  return move;
}

}  // namespace rules
