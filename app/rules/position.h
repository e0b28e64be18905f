// A chess position: the pieces, the side to move, the castling rights, the
// en-passant square and the two clocks, as FEN gives them. Making a move
// gives a new position; the moves that are legal come from LegalMoves.
#pragma once

#include <string>

#include "app/rules/move.h"
#include "engines/common/fen_position.h"

namespace rules {

class Position {
 public:
  // The standard starting position.
  Position();

  // Reads a FEN as chess::ReadFen does: "" and `out` set, or the reason the
  // text is refused and `out` unchanged.
  static std::string FromFen(const std::string& text, Position& out);
  std::string Fen() const;

  // The FEN letter of the piece on `square` (white PNBRQK, black pnbrqk),
  // '.' when it is empty.
  char At(int square) const { return p_.At(square); }
  bool WhiteToMove() const { return p_.whiteToMove; }
  int FullMoveNumber() const { return p_.fullMoveNumber; }
  // Half-moves since the last capture or pawn move, as FEN counts them.
  int HalfMoveClock() const { return p_.halfMoveClock; }
  // The square a pawn has just passed over, -1 when none.
  int EnPassant() const { return p_.enPassant; }
  bool CanCastle(bool white, bool kingSide) const;

  int KingSquare(bool white) const;
  bool Attacked(int square, bool byWhite) const { return chess::Attacked(p_, square, byWhite); }
  // The side to move stands in check.
  bool InCheck() const;

  // Whether the move is one of LegalMoves(*this), promotion letter included.
  bool IsLegal(const Move& move) const;
  // The position after `move`, which must be legal; a pawn that reaches the
  // last rank without a promotion letter becomes a queen.
  Position After(const Move& move) const;

  // What a move does here, read from the board (meaningful for legal moves).
  bool IsCapture(const Move& move) const;
  bool IsEnPassant(const Move& move) const;
  bool IsCastling(const Move& move) const;
  bool IsPawnMove(const Move& move) const;

 private:
  chess::FenPosition p_;
};

}  // namespace rules
