// Attack questions on engine 3's board and the static exchange evaluation
// of captures.
#pragma once

#include "engines/gorvel/gorvelchess/bit_board.h"

namespace gorvel {

class Board;
class MagicMoves;
class MoveGenerator;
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
  // Whether any piece of `color` attacks `square`.
  bool IsAttackedBy(int square, int color) const;
  // The square of a slider of the colour of the piece on `from` hidden
  // behind it as seen from `to`, or -1.
  int XRay(int from, int to) const;
  // Material balance of the exchange that a capture of kind `kind` from
  // `from` to `to` starts. Pins and king legality are ignored.
  int SEE(int kind, int from, int to) const;
};

}  // namespace gorvel
