// Evaluates every position of a game with the strongest engine (Tarvo, an
// instance of its own) at a fixed depth, on a thread of its own, so that
// the window stays live. Each position is searched afresh (the engine's
// tables cleared), from the game's start (a set-up one as its FEN) with the
// moves before it, without
// the evaluation's random term: exactly what the engine's UCI front end
// answers to "position startpos moves ..." and "go depth N" with
// Evaluation Noise off.
//
// Threads: every member is called on one thread, the game's. The listener
// runs on the review's thread with the progress (positions done, of how
// many), after each position and once at the end; it must only hand over
// (post a wake-up), never wait for the game's thread.
// No listener runs once Stop or the destructor returns.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "app/rules/analysed_position.h"
#include "app/rules/game.h"
#include "engines/contracts/engine_facade.h"
#include "engines/contracts/search_worker.h"

namespace review {

class ReviewRunner {
 public:
  // Tarvo's depth per position: a 60-half-move game takes well under a
  // minute on two cores (tools/bench/review_speed.py).
  static constexpr std::int64_t kDepth = 8;

  using Listener = std::function<void(std::size_t done, std::size_t total)>;

  explicit ReviewRunner(std::int64_t depth = kDepth) : depth_(depth) {}
  ~ReviewRunner() { Stop(); }
  ReviewRunner(const ReviewRunner&) = delete;
  ReviewRunner& operator=(const ReviewRunner&) = delete;

  // Reviews `game` after stopping a review that runs. `known` (one entry a
  // position, perhaps fewer) holds what was found before: a position with
  // an evaluation there is not searched again.
  void Start(const rules::Game& game, const std::vector<rules::AnalysedPosition>& known, Listener listener);
  // Ends the review and returns once its thread has; what it found stays,
  // and so does every position that needs no search (known, or a game's end).
  void Stop();

  struct State {
    // One entry a position of the game reviewed, [0] the start; a game's
    // end (no legal move) has neither evaluation nor best move.
    std::vector<rules::AnalysedPosition> positions;
    std::size_t done = 0;   // positions finished, the known ones included
    std::size_t total = 0;  // the game's positions
    bool finished = false;  // every position is done
  };
  State state() const;
  // Started, and neither finished nor stopped.
  bool running() const;
  std::int64_t depth() const { return depth_; }

 private:
  // The job: reviews the missing positions in order.
  void Run(const rules::Game& game, const Listener& listener);
  // One position's finding; false when the review was stopped meanwhile.
  bool Evaluate(const rules::Game& game, std::size_t ply, rules::AnalysedPosition& out);

  const std::int64_t depth_;
  std::unique_ptr<uci::BlockingEngine> engine_;  // made on the review's thread, used there only
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  State state_;  // guarded by mutex_
  // Declared last, so that its thread ends before the engine goes.
  SearchWorker worker_;
};

}  // namespace review
