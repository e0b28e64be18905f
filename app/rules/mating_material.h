// Whether one side could still mate by any series of legal moves, its
// opponent's help included: what decides a flag that falls; and whether it
// could force a mate against any defence.
#pragma once

#include "app/rules/position.h"

namespace rules {

// A pawn, a rook or a queen always could; so could two minor pieces but
// bishops all on squares of one colour against a bare king; a lone minor
// piece only against more than a bare king, whose pieces can block its
// own king in. A bare king never can.
bool CanMate(const Position& position, bool white);

// Told from the material alone, on the safe side: with no pawns on the
// board, a side whose pieces are at most one minor piece, two knights, or
// bishops all on squares of one colour cannot force a mate. Anything else
// (a pawn on either side, a rook or a queen, a bishop beside another minor
// of the other colour) is taken as able to.
bool CanForceMate(const Position& position, bool white);

}  // namespace rules
