// Whether one side could still mate by any series of legal moves, its
// opponent's help included: what decides a flag that falls.
#pragma once

#include "app/rules/position.h"

namespace rules {

// A pawn, a rook or a queen always could; so could two minor pieces but
// bishops all on squares of one colour against a bare king; a lone minor
// piece only against more than a bare king, whose pieces can block its
// own king in. A bare king never can.
bool CanMate(const Position& position, bool white);

}  // namespace rules
