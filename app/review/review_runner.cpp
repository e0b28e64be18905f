/*
 * Walks a game's positions on a worker thread and stores an evaluation for each one that lacks it.
 * Start prepares the shared state and launches Run, which calls Evaluate position by position and
 * reports progress. The mutex guards that state between the two threads, while the atomic stop
 * flag reaches into a running search.
 */
#include "app/review/review_runner.h"

#include <string>

#include "app/rules/legal_moves.h"
#include "engines/tarvo/tarvo_facade.h"

namespace review {

void ReviewRunner::Start(const rules::Game& game, const std::vector<rules::AnalysedPosition>& known,
                         Listener listener) {
  // The old job must be over before the state is reset, or it could write its findings into the
  // new review.
  Stop();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    state_ = State{};
    state_.total = game.Plies() + 1;
    state_.positions.resize(state_.total);
    for (std::size_t ply = 0; ply < known.size() && ply < state_.total; ++ply) {
      if (!known[ply].eval) continue;
      state_.positions[ply] = known[ply];
      // Known positions count from the beginning: with 20 of 61 known, progress starts at 20.
      ++state_.done;
    }
  }
  // The game is captured by value, so the job does not depend on the caller's object.
  worker_.Start([this, game, listener = std::move(listener)](const std::atomic<bool>&) {
    Run(game, listener);
    return std::string();
  });
}

void ReviewRunner::Stop() {
  stop_ = true;
  worker_.Stop();
  stop_ = false;
}

ReviewRunner::State ReviewRunner::state() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return state_;
}

bool ReviewRunner::running() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // The thread is still at work reporting after the last position is done, so Busy alone would say
  // running too long.
  return worker_.Busy() && !state_.finished;
}

void ReviewRunner::Run(const rules::Game& game, const Listener& listener) {
  // Call this without holding mutex_: state() locks it, and a std::mutex must not be locked twice
  // by one thread.
  const auto told = [this, &listener] {
    if (!listener) return;
    const State now = state();
    listener(now.done, now.total);
  };
  for (std::size_t ply = 0; ply <= game.Plies(); ++ply) {
    {
      // Locked for the lookup only, so that state() on the game's thread need not wait for a
      // search.
      std::lock_guard<std::mutex> lock(mutex_);
      if (state_.positions[ply].eval) continue;
    }
    rules::AnalysedPosition found;
    if (!Evaluate(game, ply, found)) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      state_.positions[ply] = found;
      ++state_.done;
      state_.finished = state_.done == state_.total;
    }
    told();
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_.finished) return;
    // Every position was known before: nothing was searched.
    state_.finished = true;
  }
  told();
}

bool ReviewRunner::Evaluate(const rules::Game& game, std::size_t ply, rules::AnalysedPosition& out) {
  const rules::Position& position = game.PositionAt(ply);
  // A game's end has no move to search, even for a stopped review: the
  // rules say how it stands.
  if (rules::LegalMoves(position).empty()) return true;
  if (stop_) return false;
  if (!engine_) {
    engine_ = uci::MakeTarvoBlockingEngine();
    engine_->SetOption("Evaluation Noise", "false");
  }
  std::vector<std::string> moves;
  for (std::size_t i = 0; i < ply; ++i) moves.push_back(rules::ToCoordinates(game.Moves()[i]));
  // A set-up start goes as its FEN, the standard one as "startpos".
  const std::string start = game.Start().Fen() == rules::Position().Fen() ? "" : game.Start().Fen();
  // A refused position counts as done without an evaluation, so the total can still be reached.
  if (!engine_->SetPosition(start, moves).empty()) return true;
  uci::SearchLimits limits;
  limits.depth = depth_;
  uci::SearchInfo last;
  const std::string best =
      engine_->SearchBlocking(limits, 0, stop_, [&last](const uci::SearchInfo& info) { last = info; });
  // A search cut short has not finished its depth, so its result is dropped.
  if (stop_) return false;
  // The engine speaks for the side to move; the review for White.
  const std::int64_t side = position.WhiteToMove() ? 1 : -1;
  // With Black to move, a score of 50 is stored as -50.
  out.eval = rules::Evaluation{last.mate, side * last.score};
  out.best = rules::ParseCoordinates(best);
  return true;
}

}  // namespace review
