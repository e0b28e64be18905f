// Moves read from text: what a player types, or a move of a PGN file.
//
// Forms read (trailing "+", "#", "!" and "?" are ignored):
// - SAN: "e4", "Nf3", "exd5", "Nbd2", "R1a3", "Qa1b2", "e8=N" (also "e8N"),
//   "O-O", "O-O-O" (also with zeros, "0-0"). A capture's "x" may be left out
//   after a piece ("Nf3" takes on f3), but a pawn capture needs its file and
//   "x" ("exd5"); an "x" on a move that takes nothing is refused ("Nxf3" to
//   an empty f3). A promotion letter may be of either case.
// - keyboard only: piece letters in lower case ("nf3", "qxd8"), "o-o", and
//   coordinates ("g1f3", "e7e8n"). A lower-case "b" is first read as the
//   b-file pawn and, when that is no legal move, as a bishop: "bxc3" is the
//   pawn's capture if it is legal, else the bishop's, and "be2" a bishop's
//   move.
// A pawn move to the last rank must name its piece, in either form; castling
// is "O-O" or "O-O-O" (or the king's coordinates), never a king move "Kg1".
#pragma once

#include <string>
#include <string_view>

#include "app/rules/move.h"
#include "app/rules/position.h"

namespace rules {

enum class MoveSyntax {
  keyboard,  // every form above
  san,       // SAN only, piece letters in capitals
};

// Reads one move in `position`. Returns "" and sets `out` to the legal move
// the text names, or returns why it names none, in words to show as they
// stand: "Nd2 fits two knights: Nbd2 or Nfd2", "e5 is not a legal move here",
// "Nxf3 takes nothing on f3", "\"xq9\" is not a move", "e8 needs its
// promotion piece: e8=Q, e8=R, e8=B or e8=N". `out` is left alone on a
// refusal.
std::string ReadMove(const Position& position, std::string_view text, Move& out,
                     MoveSyntax syntax = MoveSyntax::keyboard);

}  // namespace rules
