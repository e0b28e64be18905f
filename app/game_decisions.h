// How a game ends by the players rather than by the board: resigning (two
// presses), a draw claimed or offered, the draws that need no claim (a
// fifth repetition, 75 moves), the engine's own claim, and a flag that
// falls. It decides on the game and says what the player is told; the
// controller stops the engines and repaints.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/chess_game.h"
#include "app/notice.h"
#include "app/rules/position.h"

class GameDecisions {
 public:
  using i64 = std::int64_t;

  // What a decision asks of the window: `ended` the game is over now; the
  // notice to show, if any.
  struct Outcome {
    bool ended = false;
    std::optional<Notice> notice;
  };

  // The first press asks; the second resigns `humanWhite`'s side, the
  // other winning. `who` names the side that resigns ("You", "Alice").
  Outcome resign(ChessGame& game, bool humanWhite, const std::string& who = "You");
  // Any other action between the two presses of Resign.
  void forgetResign() { resignAsked_ = false; }
  // Claims the draw when `claimable` (a third repetition or fifty moves on
  // the player's move), else offers one, which the engine `engine` takes
  // as AcceptsDraw says. One offer a move.
  Outcome draw(ChessGame& game, bool claimable, std::optional<i64> score, const std::string& engine);
  // The engine takes a draw offered at `position` after `plies` half-moves
  // once both sides have made twenty moves and its own `score` (for itself)
  // is at most +0.25; before that only in a dead position, or when its
  // score is level (within 0.25) and neither side's material can force a
  // mate (rules::CanForceMate).
  static bool AcceptsDraw(const rules::Position& position, i64 plies, std::optional<i64> score);
  // The player claims a draw with the move that brings the game to `plies`
  // half-moves, the claim to be judged on the position it makes.
  void claimWithMove(i64 plies) { claimAt_ = plies; }
  // Once that move is on the board and judged: the draw when it is
  // claimable (a third repetition or fifty moves), else the move stands and
  // the player is told so. Nothing before, or with no claim made.
  std::optional<Outcome> claimMadeWithMove(ChessGame& game);
  // Between two players: the side to move offers (named `offerer`), and a
  // second press on the same half-move agrees; a claimable draw is claimed.
  Outcome drawBetweenPlayers(ChessGame& game, bool claimable, const std::string& offerer);
  // A fifth repetition or 75 moves end the game drawn; on its own move the
  // engine claims a draw that can be claimed when it is not better.
  bool settleWithoutClaim(ChessGame& game, bool enginesTurn, std::optional<i64> score, const std::string& engine);
  // The side `side` (0 White) is out of time: it loses, unless the other
  // side cannot mate at all, which is a draw.
  void flagFell(ChessGame& game, int side);
  // A new game, a take back, another game put on the board.
  void forget() {
    resignAsked_ = false;
    drawOfferedAt_ = -1;
    claimAt_ = -1;
  }

 private:
  bool resignAsked_ = false;  // the first press of Resign came last
  i64 drawOfferedAt_ = -1;    // the half-move of the last offer
  i64 claimAt_ = -1;          // the half-moves after a move made with a claim
};
