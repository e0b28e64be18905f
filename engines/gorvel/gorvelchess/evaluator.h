// Engine 3's evaluation, in centipawns from the side to move's view: a
// middle-game and an end-game score blended by a material-based game stage,
// plus a small noise so that the engine does not always play the same game.
// A score of exactly 0 always means a recognised draw.
#pragma once

#include <array>

#include "engines/gorvel/gorvelchess/bit_board.h"
#include "engines/gorvel/gorvelchess/gorvel_random.h"
#include "engines/gorvel/gorvelchess/piece_tables.h"

namespace gorvel {

class Board;
class MagicMoves;
class MoveGenerator;

// The middle-game and end-game share of one term for one colour.
struct EvScope {
  int mg = 0;
  int eg = 0;
};

class Evaluator : public PieceTables {
 public:
  static constexpr int kNoPawn = 100;  // pawnRearmost of a file without pawns

  Evaluator();

  // Set by the engine's wiring before use.
  const Board* board = nullptr;
  const MoveGenerator* moveGenerator = nullptr;
  const MagicMoves* magicMoves = nullptr;
  const BitBoard* bitboard = nullptr;
  // Source of the noise; none: no noise.
  GorvelRandom* rnd = nullptr;

  int mgScore = 0;
  int egScore = 0;
  // Per colour and file: own-side rank of the rearmost own pawn, kNoPawn if none.
  std::array<std::array<int, 8>, 2> pawnRearmost{};
  std::array<u64, 2> pawnAttackMap{};
  int openingMaterial = 0;
  int endgameMaterial = 2600;
  double endgameWeight = 0.0;  // 0 at full material, 1 in the end game
  // By the colour whose king is attacked.
  std::array<int, 2> nrKingBox1Attacks{};
  std::array<int, 2> totalKingBox1Attack{};

  int GetEvaluation();
  // Without mobility, king attack, castling, development and noise.
  int GetFastEvaluation();

  void CalculateGameStage();
  int CalcStagedScore(int mg, int eg) const;
  int GetScoreNoise();

  void InitPawnEvaluation();
  void EvaluatePawns(int c, EvScope& score) const;
  void EvaluatePawnShield(int c, EvScope& score) const;
  void EvaluateRook(int c, EvScope& score) const;
  void EvaluateBishop(int c, EvScope& score) const;
  void EvaluateQueen(int c, EvScope& score) const;
  void EvaluateMobility(int c, EvScope& score);
  void EvaluateCastling(int c, EvScope& score) const;
  void EvaluateDevelopment(int c, EvScope& score) const;
  void EvaluateNotInEvalTT(int c, EvScope& score) const;

 private:
  // White's score seen from the side to move; a zero becomes 1.
  int ForSideToMove(int score) const;
};

}  // namespace gorvel
