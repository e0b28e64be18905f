// Standard algebraic notation of a move: "e4", "Nbd2", "R1a3", "Qa1b2",
// "exd6", "e8=N", "O-O-O", with "+" for check and "#" for mate.
#pragma once

#include <string>
#include <vector>

#include "app/rules/move.h"
#include "app/rules/position.h"

namespace rules {

// The SAN of a legal move in `position`; "" for a move that is not legal.
// A piece names its file when another like piece could go to the same
// square, else its rank when that one shares the file, else both.
std::string ToSan(const Position& position, const Move& move);
// The same, where the caller has the position's legal moves.
std::string ToSan(const Position& position, const Move& move, const std::vector<Move>& legal);

// The same without the "+" or "#" that tells of check.
std::string ToSanWithoutCheck(const Position& position, const Move& move);

}  // namespace rules
