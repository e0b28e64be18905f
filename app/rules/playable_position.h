// A position a game can start from: a FEN that reads (chess::ReadFen's
// checks of form, kings, pawns, castling, en passant, piece count and
// check) and that a game could have reached besides: no more pieces beyond
// the starting set than missing pawns could have promoted to, and a
// half-move clock the seventy-five-move rule would not already have ended.
#pragma once

#include <string>

#include "app/rules/position.h"

namespace rules {

// Half-moves without a capture or a pawn move after which the game would
// be over (75 moves each).
inline constexpr int kMaxStartHalfMoveClock = 150;

// "" and `out` set, or the reason the position cannot be played (one
// sentence for a player) and `out` unchanged.
std::string ReadPlayableFen(const std::string& fen, Position& out);

}  // namespace rules
