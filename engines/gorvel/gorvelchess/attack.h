// Attack questions on engine 3's board and the static exchange evaluation
// of captures.
#pragma once

#include "engines/gorvel/gorvelchess/bit_board.h"
#include "engines/gorvel/gorvelchess/board.h"
#include "engines/gorvel/gorvelchess/magic_moves.h"
#include "engines/gorvel/gorvelchess/move_generator.h"

namespace gorvel {

class PieceTables;

class Attack {
 public:
  // Set by the engine's wiring before use.
  const Board* board = nullptr;
  const BitBoard* bitBoard = nullptr;
  const MagicMoves* magicMoves = nullptr;
  const PieceTables* evaluator = nullptr;
  const MoveGenerator* moveGenerator = nullptr;

  // Every square that `color` attacks.
  u64 GetAttackedSquaresBitBoard(int color) const;
  // Every piece of either colour that attacks `square`.
  u64 GetAttackingDefendingPiecesBitBoard2(int square) const;
  // Whether any piece of `color` attacks `square`, with the board's pieces
  // or with another occupancy (a king stepping away from a slider).
  bool IsAttackedBy(int square, int color) const { return IsAttackedBy(square, color, board->allPieces); }
  bool IsAttackedBy(int square, int color, u64 occupancy) const {
    const auto& pieces = board->pieceBB[color];
    return (magicMoves->Bmagic(square, occupancy) & (pieces[Queen] | pieces[Bishop])) ||
           (magicMoves->Rmagic(square, occupancy) & (pieces[Queen] | pieces[Rook])) ||
           (moveGenerator->knightMoves[square] & pieces[Knight]) ||
           (bitBoard->pawnAttacks[color ^ 1][square] & pieces[Pawn]) ||
           (moveGenerator->kingMoves[square] & pieces[King]);
  }
  // The square of a slider of the colour of the piece on `from` hidden
  // behind it as seen from `to`, or -1.
  int XRay(int from, int to) const;
  // Material balance of the exchange that a capture of kind `kind` from
  // `from` to `to` starts. Pins and king legality are ignored.
  int SEE(int kind, int from, int to) const;
};

}  // namespace gorvel
