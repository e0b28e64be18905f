// Pseudo-legal moves of the side to move in engine 3's fixed order: all of
// them, or the captures and queen promotions of the quiescence search.
// Legality is decided afterwards by Board::MakeMove.
#pragma once

#include <array>

#include "engines/gorvel/gorvelchess/bit_board.h"
#include "engines/gorvel/gorvelchess/move.h"

namespace gorvel {

class Attack;
class Board;
class MagicMoves;

class MoveGenerator {
 public:
  // Set by the engine's wiring before use.
  Board* board = nullptr;
  const MagicMoves* magicMoves = nullptr;
  const BitBoard* bitboard = nullptr;
  Attack* attack = nullptr;

  MoveList* moveList = nullptr;

  std::array<u64, 64> kingMoves{};
  std::array<u64, 64> knightMoves{};
  std::array<std::array<u64, 64>, 2> pawnStep1{};
  std::array<u64, 2> longCastleEmpty{};
  std::array<u64, 2> shortCastleEmpty{};
  std::array<u64, 2> longCastleSafe{};
  std::array<u64, 2> shortCastleSafe{};
  std::array<int, 2> longRookSquare{};
  std::array<int, 2> shortRookSquare{};

  MoveGenerator();

  // King, castling, queens, rooks, bishops, knights, pawns; pieces in
  // piece-list order, targets ascending. Captures carry their exchange value.
  void GenerateMoves(MoveList& list);
  // The same moves and order without the exchange values, for counting.
  void GenerateMovesUnscored(MoveList& list);
  // Captures (those of kinds 0-9 only when the exchange does not lose),
  // en-passant captures and quiet queen promotions.
  void GenerateQuiescenceMoves(MoveList& list);

  // None of the squares the king passes is attacked (kind 11 or 12).
  bool CastleIsLegal(int kind) const;

 private:
  template <bool scored>
  void Generate(MoveList& list);
  template <bool scored>
  void AddMove(MoveList& list, int kind, int from, int to);
  template <bool scored>
  void AddPawnMoves(MoveList& list, int from, u64 targets);
  void AddQuiescenceMove(MoveList& list, int kind, int from, int to);

  void GenerateEmptyBoardKingMoves();
  void GenerateEmptyBoardKnightMoves();
  void GenerateEmptyBoardPawn1StepMoves();
  void GenerateCastleSquares();
};

}  // namespace gorvel
