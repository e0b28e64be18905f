/*
 * Connects the background runner to the game on the board. Start notes the moves under review and
 * launches the runner; Collect later copies its findings into the game. The noted moves decide
 * whether findings still belong to the game, and told_ closes a review so that later Collect calls
 * do nothing.
 */
#include "app/review/game_review.h"

#include <algorithm>

#include "app/rules/legal_moves.h"

namespace review {

std::size_t GameReview::Start(const ChessGame& game) {
  if (running() && reviewed_ == game.record().Moves()) return searches_;
  reviewed_ = game.record().Moves();
  told_ = false;
  const std::vector<rules::AnalysedPosition>& known = game.analysis();
  searches_ = 0;
  // A game of n half-moves has n + 1 positions, hence the <=.
  for (std::size_t ply = 0; ply <= game.record().Plies(); ++ply)
    if ((ply >= known.size() || !known[ply].eval) && !rules::LegalMoves(game.record().PositionAt(ply)).empty())
      ++searches_;
  runner_.Start(game.record(), known, wake_);
  return searches_;
}

bool GameReview::Reviews(const ChessGame& game) const {
  const std::vector<rules::Move>& moves = game.record().Moves();
  // The size test must come first: std::equal would otherwise read past the end of a shorter game.
  return moves.size() >= reviewed_.size() && std::equal(reviewed_.begin(), reviewed_.end(), moves.begin());
}

bool GameReview::Collect(ChessGame& game) {
  if (told_) return false;
  if (!Reviews(game)) {
    runner_.Stop();
    told_ = true;
    return false;
  }
  const ReviewRunner::State state = runner_.state();
  std::vector<rules::AnalysedPosition> merged = game.analysis();
  if (merged.size() < state.positions.size()) merged.resize(state.positions.size());
  bool changed = false;
  for (std::size_t ply = 0; ply < state.positions.size(); ++ply) {
    // Equal entries are skipped, so that changed reports real news only.
    if (!state.positions[ply].eval || merged[ply] == state.positions[ply]) continue;
    merged[ply] = state.positions[ply];
    changed = true;
  }
  if (changed) game.SetAnalysis(std::move(merged));
  if (state.finished) {
    // Set before the callback, so that a Collect made from inside it returns at once.
    told_ = true;
    if (finished) finished();
  }
  return changed;
}

std::string GameReview::ProgressText() const {
  const ReviewRunner::State state = runner_.state();
  if (!runner_.running()) return "";
  return "Reviewing: " + std::to_string(state.done) + " of " + std::to_string(state.total);
}

}  // namespace review
