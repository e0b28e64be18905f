// The game's clocks as they run: the time control chosen for the next new
// game, the side to move's clock from the start of its turn, the engine
// hurried at its share of its clock, and the flag that ends the game.
#pragma once

#include "app/time_control.h"
#include "app/turn_clock.h"

class PainterHelper;

class ClockRunner {
 public:
  explicit ClockRunner(PainterHelper& game) : game_(game) {}
  ClockRunner(const ClockRunner&) = delete;
  ClockRunner& operator=(const ClockRunner&) = delete;

  // The time control of the next new game, and of this one while no move
  // is played; the notice says which.
  void choose(const TimeControl& control);
  // The preset after the chosen one, the first after the last.
  void chooseNext();
  const TimeControl& chosen() const { return chosen_; }
  // One frame of the side to move's turn: its clock runs, the engine is
  // hurried, a flag that falls ends the game. True when the game ended.
  bool run();
  // The side to move has made its move: its clock stops and gains the
  // increment.
  void moveMade();

 private:
  PainterHelper& game_;
  TimeControl chosen_;
  TurnClock turnClock_;
};
