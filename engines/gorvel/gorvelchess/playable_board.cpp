/*
 * Connects a board, its generators and its tables through raw pointers, before the constructor
 * sets up the position.
 */
#include "engines/gorvel/gorvelchess/playable_board.h"

namespace gorvel {

PlayableBoard::PlayableBoard() {
  Wire(pieceTables);
  board.FEN_To_Board();
}

// Keeps only the address of `evaluator`, which must therefore outlive the board and the attack
// code.
void PlayableBoard::Wire(const PieceTables& evaluator) {
  board.magicMoves = &magicMoves;
  board.moveGenerator = &moveGenerator;
  board.evaluator = &evaluator;
  board.bitboard = &bitboard;
  moveGenerator.board = &board;
  moveGenerator.magicMoves = &magicMoves;
  moveGenerator.bitboard = &bitboard;
  moveGenerator.attack = &attack;
  attack.board = &board;
  attack.bitBoard = &bitboard;
  attack.magicMoves = &magicMoves;
  attack.evaluator = &evaluator;
  attack.moveGenerator = &moveGenerator;
}

}  // namespace gorvel
