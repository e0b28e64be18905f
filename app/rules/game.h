// A game: its start position and the legal moves played from it, with the
// counts that decide the draws.
//
// The fifty-move and repetition counts follow the game's referee (engine 1),
// so that what is said about a game never disagrees with it:
// - reversible moves are those that move a piece other than a pawn, capture
//   nothing and do not castle; the fifty-move count is the number of them
//   in a row at the end of the game (a castling move restarts it, where a
//   FEN half-move clock goes on);
// - a repetition is looked for only among the positions since the last move
//   that was not reversible, with the same side to move; two positions are
//   the same when every piece is back where it stood, each piece followed
//   through its moves: two like pieces that changed places make another
//   position, and castling or en-passant rights are not compared (a king or
//   rook that went away and came back gives the same position again).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/rules/move.h"
#include "app/rules/position.h"

namespace rules {

// Longest game that the readers of moves from text accept: far beyond any
// real game.
inline constexpr std::size_t kMaxPlies = 2000;

class Game {
 public:
  // From the standard starting position.
  Game();
  // From a set-up position: its half-move clock starts the fifty-move count,
  // and no position before it is known.
  explicit Game(const Position& start);

  const Position& Start() const { return positions_.front(); }
  const Position& Current() const { return positions_.back(); }
  // 0 is the start, Plies() the current position.
  const Position& PositionAt(std::size_t ply) const { return positions_[ply]; }
  const std::vector<Move>& Moves() const { return moves_; }
  std::size_t Plies() const { return moves_.size(); }

  // Plays a legal move; false, and nothing changes, for any other.
  bool Play(const Move& move);
  // Takes the last half-move back; false when there is none.
  bool TakeBack();

  // How many times the current position has occurred, this time included.
  int RepetitionCount() const;
  // Reversible half-moves in a row at the end of the game.
  int ReversibleMoveCount() const { return reversibleRun_.back(); }

 private:
  // For each square, which piece stands on it: the square it stood on when
  // the current run of reversible moves began, plus 1; 0 when empty.
  using Identities = std::array<std::uint8_t, 64>;

  void Record(const Position& position, bool reversible);

  std::vector<Position> positions_;
  std::vector<Move> moves_;
  std::vector<int> reversibleRun_;      // per position
  std::vector<std::size_t> runStart_;   // per position: the first position of its run
  std::vector<Identities> identities_;  // per position
};

}  // namespace rules
