// The game's score sheet: every move played, in SAN as the rules write it,
// numbered as on paper.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/rules/game.h"
#include "app/rules/move.h"

class MoveList {
 public:
  // One row of the sheet: "1." with White's move and Black's ("" while it
  // is not played yet).
  struct Row {
    int number = 1;
    std::string white, black;
  };

  // Plays a legal move; false, and nothing changes, for any other. A pawn
  // move to the last rank without a letter is refused like any illegal move.
  bool Play(const rules::Move& move);
  // Takes the last half-move back; false when there is none.
  bool TakeBack();
  // Empty, from the standard starting position or from `start`.
  void Clear();
  void Clear(const rules::Position& start);

  const rules::Game& game() const { return game_; }
  std::size_t Plies() const { return san_.size(); }
  // SAN per half-move, from the first.
  const std::vector<std::string>& San() const { return san_; }
  std::vector<Row> Rows() const;
  // The last half-move, or nothing before the first.
  const rules::Move* LastMove() const { return game_.Moves().empty() ? nullptr : &game_.Moves().back(); }

 private:
  rules::Game game_;
  std::vector<std::string> san_;
};
