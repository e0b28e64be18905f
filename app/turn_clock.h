// A timed game's clocks turn by turn: the side to move's clock starts with
// its turn, the engine is hurried once its share of its clock is spent, and
// what the panel shows of the clocks is watched, so that the window repaints
// only when a shown figure changes.
#pragma once

#include <cstdint>
#include <string>

#include "app/chess_clock.h"

class TurnClock {
 public:
  using i64 = std::int64_t;

  struct Step {
    bool flagFell = false;  // the side to move is out of time
    bool hurry = false;     // the engine's share is spent: it answers now (every frame until it has)
    bool repaint = false;   // a shown figure changed
  };
  // One frame of `side`'s turn (0 White) at `now`; `enginesTurn` when the
  // engine plays that side.
  Step tick(ChessClock& clock, int side, bool enginesTurn, i64 now);
  // The side to move made its move: its clock stops and gains the increment.
  void moveMade(ChessClock& clock, i64 now);

 private:
  i64 turnStarted_ = 0;   // when the running clock started
  i64 engineBudget_ = 0;  // the engine's share of its clock this move; 0: none
  std::string shown_;     // the clocks as the panel showed them last
};
