#include "app/turn_clock.h"

#include <algorithm>

#include "engines/contracts/engine_facade.h"

namespace {

// An engine's move costs its clock some frames beyond its search: two before
// the search starts, up to one to see its share spent and one to take the
// answer; at 60 frames a second, measured at 20 to 55 ms a move.
constexpr TurnClock::i64 kFramesCostMs = 50;

}  // namespace

TurnClock::Step TurnClock::tick(ChessClock& clock, int side, bool enginesTurn, i64 now) {
  Step step;
  if (clock.running() != side) {
    clock.Start(side, now);
    turnStarted_ = now;
    // The share brelo_uci gives a clock: what is left / 30 + 3/4 of the
    // increment, keeping a reserve; less what the frames around the search
    // cost, so that the clock loses the share and no more.
    const i64 share = uci::TimeForMove(clock.Left(side, now), clock.control().incrementMs, 0);
    engineBudget_ = enginesTurn ? std::max<i64>(1, share - kFramesCostMs) : 0;
  }
  if (clock.Flagged(now)) {
    clock.Halt(now);
    step.flagFell = true;
    return step;
  }
  // Told on every frame until the move is made: a share spent before the
  // engine's search has started would else be lost, and the search run to
  // its level's own limit.
  if (engineBudget_ > 0 && now - turnStarted_ >= engineBudget_) step.hurry = true;
  const std::string shown = ClockText(clock.Left(0, now)) + " " + ClockText(clock.Left(1, now));
  step.repaint = shown != shown_;
  shown_ = shown;
  return step;
}

void TurnClock::moveMade(ChessClock& clock, i64 now) {
  clock.MoveMade(now);
  engineBudget_ = 0;
}
