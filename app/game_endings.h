// The ends the players make, carried out on the controller: resigning, a
// draw claimed or offered, the ends that need no claim and a fallen flag
// (game_decisions.h decides them); when the game ends the engines stop, the
// notice shows and the kept game follows.
#pragma once

#include <cstdint>
#include <optional>

#include "app/game_decisions.h"

class PainterHelper;

class GameEndings {
 public:
  using i64 = std::int64_t;

  explicit GameEndings(PainterHelper& game) : game_(game) {}
  GameEndings(const GameEndings&) = delete;
  GameEndings& operator=(const GameEndings&) = delete;

  // Resign at the second press; the first one asks for it.
  void resign();
  // Any other action between the two presses of Resign.
  void forgetResign() { decisions_.forgetResign(); }
  // Claims a draw that can be claimed, else offers one to the engine.
  void draw();
  // A draw can be claimed now: a third repetition or fifty moves, as the
  // referee reported them, on the human's move.
  bool drawClaimable() const;
  // The player's move that brings the game to `plies` half-moves claims a draw.
  void claimWithMove(i64 plies) { decisions_.claimWithMove(plies); }
  // A draw claimed with the player's move, once it is judged; then the ends that need no claim (a fifth repetition, 75
  // moves without a capture or a pawn move), and the engine's own claim when it is not better; true when the game
  // ended.
  bool settleWithoutClaim();
  // The side `side` (0 White) is out of time.
  void flagFell(int side);
  // A new game, a take back, another game put on the board.
  void forget() { decisions_.forget(); }

 private:
  // A decision's outcome: the engines stop when the game ended, the
  // notice shows, the kept game follows.
  void apply(const GameDecisions::Outcome& outcome);
  // The engine's latest score for its own side, if it searched this game.
  std::optional<i64> engineScore() const;

  PainterHelper& game_;
  GameDecisions decisions_;
};
