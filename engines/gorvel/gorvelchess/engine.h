// Builds engine 3: one object of each engine class, wired together, the
// start position set up and the tables checked. The engine owns them all.
#pragma once

#include "engines/gorvel/gorvelchess/attack.h"
#include "engines/gorvel/gorvelchess/bit_board.h"
#include "engines/gorvel/gorvelchess/board.h"
#include "engines/gorvel/gorvelchess/evaluator.h"
#include "engines/gorvel/gorvelchess/gorvel_random.h"
#include "engines/gorvel/gorvelchess/magic_moves.h"
#include "engines/gorvel/gorvelchess/move_generator.h"
#include "engines/gorvel/gorvelchess/search_move.h"

namespace gorvel {

class Engine {
 public:
  Engine();
  // Every console line, those of the start-up self-test too, goes to `log`.
  explicit Engine(const LogFunction& log);
  // The parts point at each other.
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  void SetupClassDependency();
  // The start position, killers and history cleared.
  void SetupBoard();
  // The start position must give 20 moves, the last one to h4; otherwise
  // the tables are wrong and every search refuses to run.
  void VerifyMagics();

  // Where the board's and the search's console lines go.
  void SetLog(const LogFunction& log);

  BitBoard bitBoard;
  MagicMoves magicMoves;
  Board board;
  MoveGenerator moveGenerator;
  Evaluator evaluator;
  SearchMove searchMove;
  Attack attack;
  GorvelRandom rnd{12345};
  bool bitOpsOk = true;
};

}  // namespace gorvel
