// The player's hint: the strongest engine (Tarvo, an instance of its own)
// searches the position on the board for a short time on a thread of its
// own and names its best move, so that the window stays live meanwhile.
//
// Threads: every member is called on the game's thread; `ready` runs on the
// hint's thread once the move waits and must only post a call of Take to
// the game's thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/rules/game.h"
#include "app/rules/move.h"
#include "engines/contracts/engine_facade.h"
#include "engines/contracts/search_worker.h"

namespace review {

class MoveHint {
 public:
  // Well under the two seconds a player waits for a hint.
  static constexpr std::int64_t kBudgetMs = 1000;

  explicit MoveHint(std::function<void()> ready, std::int64_t budgetMs = kBudgetMs)
      : ready_(std::move(ready)), budgetMs_(budgetMs) {}
  ~MoveHint() { Stop(); }
  MoveHint(const MoveHint&) = delete;
  MoveHint& operator=(const MoveHint&) = delete;

  // Searches the current position of `game`, after stopping a search that runs.
  void Start(const rules::Game& game);
  // Ends the search; no move comes from it.
  void Stop();
  bool running() const { return worker_.Busy(); }
  // The best move once the search is over, for the moves it searched
  // (nothing while it runs, or when the game moved on meanwhile).
  std::optional<rules::Move> Take(const rules::Game& game);

 private:
  std::function<void()> ready_;
  const std::int64_t budgetMs_;
  std::vector<rules::Move> searched_;
  std::unique_ptr<uci::BlockingEngine> engine_;  // made on the hint's thread, used there only
  std::atomic<bool> stop_{false};
  // Declared last, so that its thread ends before the engine goes.
  SearchWorker worker_;
};

}  // namespace review
