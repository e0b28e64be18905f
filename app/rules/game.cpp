/*
 * Keeps a game as parallel stacks with one entry per position, the moves being one shorter. Play
 * pushes to all of them and TakeBack pops them together, so the draw counts stay right without a
 * replay.
 */
#include "app/rules/game.h"

namespace rules {

Game::Game() : Game(Position()) {}

Game::Game(const Position& start) {
  Record(start, false);
  // Record has just put 0 here; with a clock of 12 the first reversible move then counts 13.
  reversibleRun_.back() = start.HalfMoveClock();
}

void Game::Record(const Position& position, bool reversible) {
  const std::size_t ply = positions_.size();
  positions_.push_back(position);
  Identities ids{};
  if (reversible) {
    reversibleRun_.push_back(reversibleRun_.back() + 1);
    runStart_.push_back(runStart_.back());
    ids = identities_.back();
    // Play pushes the move before it calls Record, so this is the move that led to the position.
    const Move& m = moves_.back();
    ids[static_cast<std::size_t>(m.to)] = ids[static_cast<std::size_t>(m.from)];
    ids[static_cast<std::size_t>(m.from)] = 0;
  } else {
    reversibleRun_.push_back(0);
    runStart_.push_back(ply);
    for (int sq = 0; sq < 64; ++sq)
      if (position.At(sq) != '.') ids[static_cast<std::size_t>(sq)] = static_cast<std::uint8_t>(sq + 1);
  }
  identities_.push_back(ids);
}

bool Game::Play(const Move& move) {
  const Position& now = Current();
  if (!now.IsLegal(move)) return false;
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
  identities_.pop_back();
  return true;
}

int Game::RepetitionCount() const {
  const std::size_t now = positions_.size() - 1;
  int count = 1;
  // The bound keeps the unsigned index inside the run: with a start of 4 and now at 9, plies 7 and
  // 5 are compared.
  for (std::size_t ply = now; ply >= runStart_[now] + 2; ply -= 2)
    if (identities_[ply - 2] == identities_[now]) ++count;
  return count;
}

}  // namespace rules
