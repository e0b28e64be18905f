/*
 * Stores each side's time as of the last stop and works out the running side's loss on demand from
 * since_. Nothing ticks here: Halt writes the loss into left_, and Start and MoveMade both go
 * through it.
 */
#include "app/chess_clock.h"

#include <algorithm>
#include <string>

void ChessClock::Reset(const TimeControl& control) {
  control_ = control;
  left_ = {control.baseMs, control.baseMs};
  running_ = -1;
}

void ChessClock::Start(int side, i64 now) {
  Halt(now);
  running_ = side;
  since_ = now;
}

void ChessClock::MoveMade(i64 now) {
  if (running_ < 0) return;
  // Copied first, because Halt sets running_ to -1.
  const int side = running_;
  Halt(now);
  left_[static_cast<std::size_t>(side)] += control_.incrementMs;
}

void ChessClock::Halt(i64 now) {
  if (running_ < 0) return;
  // Left subtracts the elapsed time only while running_ still names the side, so the reset must
  // come after.
  left_[static_cast<std::size_t>(running_)] = Left(running_, now);
  running_ = -1;
}

ChessClock::i64 ChessClock::Left(int side, i64 now) const {
  const i64 left = left_[static_cast<std::size_t>(side)];
  return side == running_ ? std::max<i64>(0, left - std::max<i64>(0, now - since_)) : left;
}

std::string ClockText(std::int64_t ms) {
  ms = std::max<std::int64_t>(0, ms);
  // Tenths are cut, not rounded: 9480 ms reads "9.4".
  if (ms < 10000) return std::to_string(ms / 1000) + "." + std::to_string(ms / 100 % 10);
  const std::int64_t seconds = ms / 1000;
  const auto two = [](std::int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  if (seconds >= 3600) return std::to_string(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
  return std::to_string(seconds / 60) + ":" + two(seconds % 60);
}
