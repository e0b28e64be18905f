// A position as FEN gives it, checked once for every engine, so that all of
// them accept and refuse the same texts with the same reasons.
#pragma once

#include <array>
#include <string>

namespace chess {

struct FenPosition {
  // Piece letters (white PNBRQK, black pnbrqk), '.' for an empty square;
  // a1 = 0, b1 = 1, ..., h8 = 63.
  std::array<char, 64> squares{};
  bool whiteToMove = true;
  bool whiteShortCastle = false;
  bool whiteLongCastle = false;
  bool blackShortCastle = false;
  bool blackLongCastle = false;
  int enPassant = -1;  // the square a pawn just passed over, -1 for none
  int halfMoveClock = 0;
  int fullMoveNumber = 1;

  char At(int square) const { return squares[static_cast<std::size_t>(square)]; }
};

// The largest clocks a FEN holds: the readers refuse larger ones, and every
// writer puts these in place of larger counts a game has reached since, so
// that what it writes always reads again. Beyond the fifty- and
// seventy-five-move rules a larger half-move clock means nothing more.
inline constexpr int kMaxHalfMoveClock = 1000;
inline constexpr int kMaxFullMoveNumber = 100000;

// Reads a FEN of 6 fields, or of 4 (clocks 0 and 1). Returns "" and fills
// `out`, or returns the reason the text is refused and leaves `out` as it
// was. Beyond the form it refuses what no game reaches: a side without
// exactly one king or with more than 16 pieces, a pawn on the first or last
// rank, a castling right whose king and rook are not at home, an en-passant
// square without the pawn that just passed it (or with a half-move clock
// above 0), and the side not to move in check. A full-move number of 0
// reads as 1.
std::string ReadFen(const std::string& text, FenPosition& out);

// The six-field FEN of a position, its clocks at most the limits above.
std::string WriteFen(const FenPosition& position);

// Whether a piece of the given side attacks `square`.
bool Attacked(const FenPosition& position, int square, bool byWhite);

}  // namespace chess
