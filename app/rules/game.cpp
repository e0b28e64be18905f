/*
 * Holds a game as lists with one entry per position, one longer than the list of moves. Play tests
 * a move against the legal ones and Record appends to the position lists together, each run entry
 * built on the one before, so TakeBack undoes a move by dropping the last entries.
 */
#include "app/rules/game.h"

#include <algorithm>

#include "app/rules/legal_moves.h"

namespace rules {

Game::Game() : Game(Position()) {}

Game::Game(const Position& start) {
  Record(start, false);
  // Record has set 0 here; a set-up clock of 98 reaches 100 after two reversible moves.
  reversibleRun_.back() = start.HalfMoveClock();
}

Game::Key Game::KeyOf(const Position& position) {
  Key key;
  for (int sq = 0; sq < 64; ++sq) key.pieces[static_cast<std::size_t>(sq)] = position.At(sq);
  key.whiteToMove = position.WhiteToMove();
  key.castling = {position.CanCastle(true, true), position.CanCastle(true, false), position.CanCastle(false, true),
                  position.CanCastle(false, false)};
  if (position.EnPassant() >= 0) {
    for (const Move& m : LegalMoves(position)) {
      if (position.IsEnPassant(m)) {
        key.enPassant = position.EnPassant();
        break;
      }
    }
  }
  return key;
}

void Game::Record(const Position& position, bool reversible) {
  const std::size_t ply = positions_.size();
  positions_.push_back(position);
  if (reversible) {
    reversibleRun_.push_back(reversibleRun_.back() + 1);
    runStart_.push_back(runStart_.back());
  } else {
    reversibleRun_.push_back(0);
    runStart_.push_back(ply);
  }
  keys_.push_back(KeyOf(position));
}

bool Game::Play(const Move& move) { return Play(move, LegalMoves(Current())); }

bool Game::Play(const Move& move, const std::vector<Move>& legal) {
  const Position& now = Current();
  if (std::find(legal.begin(), legal.end(), move) == legal.end()) return false;
  // Worked out before Record, whose push_back can move the storage that `now` refers to.
  const bool reversible = !now.IsPawnMove(move) && !now.IsCapture(move) && !now.IsCastling(move);
  const Position next = now.After(move);
  moves_.push_back(move);
  Record(next, reversible);
  return true;
}

bool Game::TakeBack() {
  if (moves_.empty()) return false;
  moves_.pop_back();
  positions_.pop_back();
  reversibleRun_.pop_back();
  runStart_.pop_back();
  keys_.pop_back();
  return true;
}

int Game::RepetitionCount() const {
  const std::size_t now = positions_.size() - 1;
  int count = 1;
  // Steps of two keep the side to move. With a run from 4 to 8 this compares 6 and 4, and the + 2
  // stops ply - 2 from passing the run's start.
  for (std::size_t ply = now; ply >= runStart_[now] + 2; ply -= 2)
    if (keys_[ply - 2] == keys_[now]) ++count;
  return count;
}

}  // namespace rules
