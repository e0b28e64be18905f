// The legal moves of a position: every piece's moves, castling, en passant
// and the four promotions, less those that leave the mover's king attacked.
#pragma once

#include <vector>

#include "app/rules/move.h"
#include "app/rules/position.h"

namespace rules {

// Grouped by from-square, a1 first; a promotion comes as q, r, b, n.
std::vector<Move> LegalMoves(const Position& position);

}  // namespace rules
