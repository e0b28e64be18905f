// One engine 3 board with the tables and generators it needs to make moves,
// wired together. Every object owns its own; nothing is shared between two.
#pragma once

#include "engines/gorvel/gorvelchess/attack.h"
#include "engines/gorvel/gorvelchess/bit_board.h"
#include "engines/gorvel/gorvelchess/board.h"
#include "engines/gorvel/gorvelchess/magic_moves.h"
#include "engines/gorvel/gorvelchess/move_generator.h"
#include "engines/gorvel/gorvelchess/piece_tables.h"

namespace gorvel {

class PlayableBoard {
 public:
  // Builds the tables and sets up the start position.
  PlayableBoard();
  // The parts point at each other.
  PlayableBoard(const PlayableBoard&) = delete;
  PlayableBoard& operator=(const PlayableBoard&) = delete;

  BitBoard bitboard;
  MagicMoves magicMoves;
  PieceTables pieceTables;
  Board board;
  MoveGenerator moveGenerator;
  Attack attack;

  // Points the parts at each other; `evaluator` supplies the piece values
  // and piece-square sums.
  void Wire(const PieceTables& evaluator);
};

}  // namespace gorvel
