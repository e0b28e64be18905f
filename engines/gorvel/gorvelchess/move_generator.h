// Pseudo-legal moves of the side to move in engine 3's fixed order: all of
// them, or the captures and queen promotions of the quiescence search.
// Legality is decided afterwards by Board::MakeMove.
#pragma once

#include <array>

#include "engines/gorvel/gorvelchess/bit_board.h"
#include "engines/gorvel/gorvelchess/board.h"
#include "engines/gorvel/gorvelchess/magic_moves.h"
#include "engines/gorvel/gorvelchess/move.h"

namespace gorvel {

class Attack;

inline bool OnLastRank(int color, int square) { return RankOf(square) == (color == White ? 7 : 0); }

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

  // Calls sink(kind, from, to) for every pseudo-legal move, in the order of
  // GenerateMoves; for callers that need no list (counting).
  template <class Sink>
  void ForEachMove(Sink&& sink) const;

 private:
  template <bool scored>
  void Generate(MoveList& list);
  template <bool scored>
  void AddMove(MoveList& list, int kind, int from, int to);
  void AddQuiescenceMove(MoveList& list, int kind, int from, int to);

  void GenerateEmptyBoardKingMoves();
  void GenerateEmptyBoardKnightMoves();
  void GenerateEmptyBoardPawn1StepMoves();
  void GenerateCastleSquares();
};

template <class Sink>
void MoveGenerator::ForEachMove(Sink&& sink) const {
  const Board& b = *board;
  const int c = b.colorToMove;
  const u64 own = b.colorPieces[c];
  const u64 all = b.allPieces;
  auto addTargets = [&](int kind, int from, u64 targets) {
    while (targets) {
      const int to = BitBoard::LSB(targets);
      targets &= targets - 1;
      sink(kind, from, to);
    }
  };

  const int king = b.pieceList[c][King][0];
  addTargets(King, king, kingMoves[king] & ~own);

  const u64 rooks = b.pieceBB[c][Rook];
  if (b.canCastleLong[c] && (all & longCastleEmpty[c]) == 0 && (rooks & BitBoard::Identity[longRookSquare[c]]))
    sink(CastleLong, king, king - 2);
  if (b.canCastleShort[c] && (all & shortCastleEmpty[c]) == 0 && (rooks & BitBoard::Identity[shortRookSquare[c]]))
    sink(CastleShort, king, king + 2);

  for (int i = 0; i < b.pieceCount[c][Queen]; ++i) {
    const int s = b.pieceList[c][Queen][i];
    addTargets(Queen, s, magicMoves->Qmagic(s, all) & ~own);
  }
  for (int i = 0; i < b.pieceCount[c][Rook]; ++i) {
    const int s = b.pieceList[c][Rook][i];
    addTargets(Rook, s, magicMoves->Rmagic(s, all) & ~own);
  }
  for (int i = 0; i < b.pieceCount[c][Bishop]; ++i) {
    const int s = b.pieceList[c][Bishop][i];
    addTargets(Bishop, s, magicMoves->Bmagic(s, all) & ~own);
  }
  for (int i = 0; i < b.pieceCount[c][Knight]; ++i) {
    const int s = b.pieceList[c][Knight][i];
    addTargets(Knight, s, knightMoves[s] & ~own);
  }
  // The en-passant square counts as occupied, so the table offers the
  // capture onto it.
  const u64 pawnOccupancy = b.epSquare >= 0 ? all | BitBoard::Identity[b.epSquare] : all;
  for (int i = 0; i < b.pieceCount[c][Pawn]; ++i) {
    const int from = b.pieceList[c][Pawn][i];
    u64 targets = magicMoves->PawnTargets(c, from, pawnOccupancy) & ~own;
    while (targets) {
      const int to = BitBoard::LSB(targets);
      targets &= targets - 1;
      if (OnLastRank(c, to)) {
        for (int kind = PromoteQueen; kind <= PromoteKnight; ++kind) sink(kind, from, to);
      } else if (to == b.epSquare) {
        sink(EnPassant, from, to);
      } else if (to - from == 16 || from - to == 16) {
        sink(PawnDoubleStep, from, to);
      } else {
        sink(Pawn, from, to);
      }
    }
  }
}

}  // namespace gorvel
