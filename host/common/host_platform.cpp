/*
 * Keeps a list of the living frame clocks and passes input on to the current screen. A clock
 * enters the list when made and leaves it when destroyed, so the platform ticks clocks that it
 * does not own. Redraw requests only set a flag, which wantsFrames reads and takeRedrawRequest
 * clears.
 */
#include "host/common/host_platform.h"

#include <algorithm>

// A frame clock that the platform ticks for as long as it lives.
class HostPlatform::TrackedClock : public HostFrameClock {
 public:
  TrackedClock(std::chrono::milliseconds period, std::vector<HostFrameClock*>& clocks)
      : HostFrameClock(period), clocks_(clocks) {
    clocks_.push_back(this);
  }
  ~TrackedClock() override { clocks_.erase(std::remove(clocks_.begin(), clocks_.end(), this), clocks_.end()); }

 private:
  // This is the platform's own list, which the destructor changes, so a clock must not outlive the
  // platform.
  std::vector<HostFrameClock*>& clocks_;
};

std::unique_ptr<toolkit::FrameClock> HostPlatform::createFrameClock(std::chrono::milliseconds period) {
  return std::make_unique<TrackedClock>(period, clocks_);
}

void HostPlatform::show(std::unique_ptr<toolkit::Screen> screen) {
  // The old screen is disposed of before the new one replaces it and starts. `screen` must not be
  // null, since start is called on it without a test.
  if (screen_) screen_->dispose();
  screen_ = std::move(screen);
  screen_->start();
  redrawRequested_ = true;
}

void HostPlatform::tickClocks(HostFrameClock::Clock::time_point now) {
  // A listener may make or drop clocks.
  for (HostFrameClock* clock : std::vector<HostFrameClock*>(clocks_)) clock->onFrame(now);
}

bool HostPlatform::takeRedrawRequest() {
  const bool requested = redrawRequested_;
  redrawRequested_ = false;
  return requested;
}

bool HostPlatform::wantsFrames() const {
  return redrawRequested_ ||
         std::any_of(clocks_.begin(), clocks_.end(), [](const HostFrameClock* clock) { return clock->running(); });
}

void HostPlatform::disposeScreen() {
  if (screen_) screen_->dispose();
  screen_.reset();
}

void HostPlatform::press(toolkit::Point at) {
  if (screen_) screen_->tapDown(taps_.press(at));
}

void HostPlatform::move(toolkit::Point to) {
  taps_.move(to);
  if (screen_) screen_->pointerMove(to, taps_.pressed());
}

void HostPlatform::release(toolkit::Point at) {
  if (!screen_) return;
  // Read before the detector handles the release, since pointerUp depends on the state until then.
  // The screen is tested again below because handling the tap can change it.
  const bool pressed = taps_.pressed();
  if (auto tap = taps_.release(at)) screen_->tap(*tap);
  if (pressed && screen_) screen_->pointerUp(at);
}

void HostPlatform::wheel(toolkit::Point at, double lines) {
  if (screen_) screen_->scroll(at, lines);
}
