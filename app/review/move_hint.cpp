/*
 * Runs one time-limited search on a worker thread and gives its answer only to the game it was
 * asked for. Start notes the moves searched, and Take compares them with the game's.
 */
#include "app/review/move_hint.h"

#include <string>

#include "engines/tarvo/tarvo_facade.h"

namespace review {

void MoveHint::Start(const rules::Game& game) {
  Stop();
  searched_ = game.Moves();
  std::vector<std::string> moves;
  for (const rules::Move& move : game.Moves()) moves.push_back(rules::ToCoordinates(move));
  const std::string start = game.Start().Fen() == rules::Position().Fen() ? "" : game.Start().Fen();
  worker_.Start(
      [this, start, moves](const std::atomic<bool>&) {
        // Made at the first hint and kept for the later ones.
        if (!engine_) engine_ = uci::MakeTarvoBlockingEngine();
        if (!engine_->SetPosition(start, moves).empty()) return std::string();
        uci::SearchLimits limits;
        limits.movetimeMs = budgetMs_;
        return engine_->SearchBlocking(limits, budgetMs_, stop_, [](const uci::SearchInfo&) {});
      },
      ready_);
}

void MoveHint::Stop() {
  // Raised first so that the search sees it, lowered last so that the next search does not begin
  // cancelled.
  stop_ = true;
  worker_.Stop();
  stop_ = false;
}

std::optional<rules::Move> MoveHint::Take(const rules::Game& game) {
  if (!worker_.Busy()) return std::nullopt;
  const std::optional<std::string> answer = worker_.Take();
  if (!answer || game.Moves() != searched_) return std::nullopt;
  return rules::ParseCoordinates(*answer);
}

}  // namespace review
