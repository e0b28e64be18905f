// Piece values and piece-square tables of engine 3, written in a compact
// text notation and decoded once. The evaluator owns them; the board sums
// them incrementally, the exchange evaluation reads the values.
#pragma once

#include <array>
#include <string>

namespace gorvel {

using PieceSquareTable = std::array<int, 64>;

class PieceTables {
 public:
  // Decoded diagrams, seen from their owner's side: entries 0-7 are the
  // rank farthest from the owner.
  static const PieceSquareTable pawn_pcsq;
  static const PieceSquareTable knight_pcsq;
  static const PieceSquareTable bishop_pcsq;
  static const PieceSquareTable rook_pcsq;
  static const PieceSquareTable queen_pcsq;
  static const PieceSquareTable king_pcsq;
  static const PieceSquareTable king_midgame_pcsq;
  static const PieceSquareTable king_endgame_pcsq;

  PieceTables();

  // Tokens "v", "v*n" (n copies), "x^n" (repeat all so far n-1 times) and
  // "y^n" (the same, each copy reversed); entries not written stay 0.
  static void decode_Evs(const std::string& text, PieceSquareTable& table);

  std::array<int, 6> pieceValue{};
  // By colour, type and square (a1 = 0).
  std::array<std::array<PieceSquareTable, 6>, 2> pst{};

 private:
  void SetStaticPositionalScore();
};

}  // namespace gorvel
