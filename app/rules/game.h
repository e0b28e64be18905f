// A game: its start position and the legal moves played from it, with the
// counts that decide the draws.
//
// The fifty-move count follows the game's referee (engine 1), so that what
// is said about a game never disagrees with it: reversible moves are those
// that move a piece other than a pawn, capture nothing and do not castle;
// the count is the number of them in a row at the end of the game (a
// castling move restarts it, where a FEN half-move clock goes on).
//
// A repetition is the same position by the rules of chess: the same side to
// move, the same kinds of pieces on the same squares (two like pieces that
// changed places leave it the same), the same castling rights and the same
// en-passant capture possible (one that is legal, not merely a pawn that has
// just passed a square). Only the positions since the last move that was not
// reversible can match, since every other move changes one of these for
// good.
#pragma once

#include <array>
#include <cstddef>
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
  // The same, where the caller has the current position's legal moves.
  bool Play(const Move& move, const std::vector<Move>& legal);
  // Takes the last half-move back; false when there is none.
  bool TakeBack();

  // How many times the current position has occurred, this time included.
  int RepetitionCount() const;
  // Reversible half-moves in a row at the end of the game.
  int ReversibleMoveCount() const { return reversibleRun_.back(); }

 private:
  // What makes two positions the same for a repetition.
  struct Key {
    std::array<char, 64> pieces{};
    bool whiteToMove = true;
    std::array<bool, 4> castling{};
    int enPassant = -1;  // the square of a legal en-passant capture, -1 for none

    friend bool operator==(const Key&, const Key&) = default;
  };
  static Key KeyOf(const Position& position);

  void Record(const Position& position, bool reversible);

  std::vector<Position> positions_;
  std::vector<Move> moves_;
  std::vector<int> reversibleRun_;     // per position
  std::vector<std::size_t> runStart_;  // per position: the first position of its run
  std::vector<Key> keys_;              // per position
};

}  // namespace rules
