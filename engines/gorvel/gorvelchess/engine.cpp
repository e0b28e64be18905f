/*
 * Links the engine's member objects to each other through raw pointers, loads the start position,
 * then stores the self-test's verdict in bitOpsOk, which the search reads through a pointer; the
 * wiring comes first because the later steps work on a board that needs its links.
 */
#include "engines/gorvel/gorvelchess/engine.h"

#include "engines/gorvel/gorvelchess/magic_self_test.h"

namespace gorvel {

Engine::Engine() : Engine(nullptr) {}

Engine::Engine(const LogFunction& log) {
  // Comes first so that lines logged during set-up already reach the caller. An empty function, as
  // the default constructor passes, keeps the default output.
  if (log) SetLog(log);
  SetupClassDependency();
  SetupBoard();
  VerifyMagics();
}

void Engine::SetupClassDependency() {
  board.magicMoves = &magicMoves;
  board.moveGenerator = &moveGenerator;
  board.evaluator = &evaluator;
  board.bitboard = &bitBoard;
  evaluator.board = &board;
  evaluator.moveGenerator = &moveGenerator;
  evaluator.magicMoves = &magicMoves;
  evaluator.bitboard = &bitBoard;
  evaluator.rnd = &rnd;
  moveGenerator.board = &board;
  moveGenerator.magicMoves = &magicMoves;
  moveGenerator.bitboard = &bitBoard;
  moveGenerator.attack = &attack;
  searchMove.board = &board;
  searchMove.moveGenerator = &moveGenerator;
  searchMove.evaluator = &evaluator;
  searchMove.bitOpsOk = &bitOpsOk;
  attack.board = &board;
  attack.bitBoard = &bitBoard;
  attack.magicMoves = &magicMoves;
  attack.evaluator = &evaluator;
  attack.moveGenerator = &moveGenerator;
}

void Engine::SetupBoard() {
  board.FEN_To_Board();
  searchMove.ClearKillerMoves();
  searchMove.ClearHistory();
}

void Engine::VerifyMagics() { bitOpsOk = gorvel::VerifyMagics(board); }

void Engine::SetLog(const LogFunction& log) {
  board.logPrint = log;
  searchMove.logPrint = log;
}

}  // namespace gorvel
