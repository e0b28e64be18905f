// Turns presses, moves and releases into tap-down and completed taps: a
// press that travels farther than the slop is a drag and completes no tap.
#pragma once

#include <cmath>
#include <optional>

#include "toolkit/geometry.h"

class TapDetector {
 public:
  static constexpr double kSlop = 18.0;  // logical pixels

  // Returns the position to report as tap-down.
  toolkit::Point press(toolkit::Point at) {
    start_ = at;
    dragged_ = false;
    return at;
  }

  void move(toolkit::Point to) {
    if (start_ && std::hypot(to.x - start_->x, to.y - start_->y) > kSlop) dragged_ = true;
  }

  // A press lasts.
  bool pressed() const { return start_.has_value(); }

  // The completed tap, if the press was one.
  std::optional<toolkit::Point> release(toolkit::Point at) {
    move(at);
    const bool wasTap = start_ && !dragged_;
    start_.reset();
    if (!wasTap) return std::nullopt;
    return at;
  }

 private:
  std::optional<toolkit::Point> start_;
  bool dragged_ = false;
};
