// The two clocks of a timed game. Time comes from outside, in milliseconds
// of a steady clock, so that a test can script it. Only the side whose
// clock runs loses time; a move made stops its clock and adds the
// increment.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/time_control.h"

class ChessClock {
 public:
  using i64 = std::int64_t;

  // Both clocks at the control's time, none running.
  void Reset(const TimeControl& control);
  // `side` (0 White, 1 Black) starts losing time at `now`; a clock that ran
  // stops first, without increment.
  void Start(int side, i64 now);
  // The running side made its move at `now`: its clock stops and gains the
  // increment. Nothing when no clock runs.
  void MoveMade(i64 now);
  // Stops the running clock without increment (a take back, the game's end).
  void Halt(i64 now);

  const TimeControl& control() const { return control_; }
  // -1 when none runs.
  int running() const { return running_; }
  // What `side` has left at `now`; never below 0.
  i64 Left(int side, i64 now) const;
  // The running side has no time left at `now`.
  bool Flagged(i64 now) const { return running_ >= 0 && Left(running_, now) == 0; }
  // Sets what each side has left (a resumed game, a take back).
  void Set(int side, i64 left) { left_[static_cast<std::size_t>(side)] = left; }

 private:
  TimeControl control_;
  std::array<i64, 2> left_{};
  int running_ = -1;
  i64 since_ = 0;
};

// "4:53", "1:02:05", and tenths under ten seconds: "9.4".
std::string ClockText(std::int64_t ms);
