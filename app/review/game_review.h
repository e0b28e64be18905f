// The review of the game being played, for the screen and its panel: runs
// the review on the game's record, hands what it found to the game (which
// keeps it), and stops when the game is no longer the one reviewed (a new
// game, a take back past it, a game opened). The panel reads the progress
// here and the findings from the game (JudgeMoves, Summarize).
//
// Threads: every member is called on the game's thread; `wake` runs on the
// review's thread after each position and must only post a call of Collect
// to the game's thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/chess_game.h"
#include "app/review/review_runner.h"

namespace review {

class GameReview {
 public:
  explicit GameReview(std::function<void()> wake, std::int64_t depth = ReviewRunner::kDepth)
      : wake_([wake = std::move(wake)](std::size_t, std::size_t) {
          if (wake) wake();
        }),
        runner_(depth) {}

  // Reviews the game as it stands: only the positions it has no evaluation
  // of are searched (a game's end needs none). A review of it that runs goes
  // on. Returns how many positions are to be searched.
  std::size_t Start(const ChessGame& game);
  // Ends the review; what it found so far stays with the game after the
  // next Collect (Stop does not touch the game).
  void Stop() { runner_.Stop(); }
  // Hands what the review found to `game` while its record begins with the
  // reviewed moves; stops the review once it does not. True when the game's
  // findings changed. Once the review is complete, `finished` runs (once).
  bool Collect(ChessGame& game);

  bool running() const { return runner_.running(); }
  std::size_t done() const { return runner_.state().done; }
  std::size_t total() const { return runner_.state().total; }
  // "Reviewing: 23 of 61" while it runs, else "".
  std::string ProgressText() const;

  std::function<void()> finished;

 private:
  bool Reviews(const ChessGame& game) const;

  ReviewRunner::Listener wake_;
  ReviewRunner runner_;
  std::vector<rules::Move> reviewed_;  // the record under review
  bool told_ = true;                   // `finished` has run for it
  std::size_t searches_ = 0;           // positions to search, as the review started
};

}  // namespace review
