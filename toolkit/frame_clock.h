// A clock driven by the display: while it runs, its listeners are called once
// per displayed frame. A run lasts one period; then status listeners hear
// `completed` unless the clock repeats. While no clock runs and no redraw is
// asked for, the host draws no frames and its window's thread sleeps.
#pragma once

#include <functional>

namespace toolkit {

enum class ClockStatus { forward, completed };

class FrameClock {
 public:
  virtual ~FrameClock() = default;
  virtual void addListener(std::function<void()> onFrame) = 0;
  virtual void addStatusListener(std::function<void(ClockStatus)> onStatus) = 0;
  // Runs one period from the start.
  virtual void forward() = 0;
  // Runs period after period, without completing.
  virtual void repeat() = 0;
  // Rests the clock until forward or repeat.
  virtual void stop() = 0;
};

}  // namespace toolkit
