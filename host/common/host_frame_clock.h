// The frame clock of the toolkit: the host calls onFrame once per displayed
// frame; listeners run while the clock runs.
#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "toolkit/frame_clock.h"

// Time counts from the first onFrame after forward or repeat, not from the call itself, so waiting
// for a frame does not shorten a run. With a period of 100 ms and frames at 0, 60 and 120 ms, a
// forward run completes on the third.
class HostFrameClock : public toolkit::FrameClock {
 public:
  using Clock = std::chrono::steady_clock;

  explicit HostFrameClock(std::chrono::milliseconds period) : period_(period) {}

  void addListener(std::function<void()> onFrame) override { listeners_.push_back(std::move(onFrame)); }
  void addStatusListener(std::function<void(toolkit::ClockStatus)> onStatus) override {
    statusListeners_.push_back(std::move(onStatus));
  }
  // Calling this during a run starts the period again at the next frame. Status listeners hear of
  // it at once, before any frame.
  void forward() override {
    mode_ = Mode::forward;
    started_ = false;
    notify(toolkit::ClockStatus::forward);
  }
  void repeat() override {
    mode_ = Mode::repeat;
    started_ = false;
  }
  void stop() override { mode_ = Mode::stopped; }
  bool running() const { return mode_ != Mode::stopped; }

  void onFrame(Clock::time_point now) {
    if (mode_ == Mode::stopped) return;
    if (!started_) {
      started_ = true;
      runStart_ = now;
    }
    for (auto& listener : listeners_) listener();
    // The mode is tested again because a listener may have called stop, and a stopped run must not
    // report completion.
    if (mode_ == Mode::forward && now - runStart_ >= period_) {
      // Stopped before the listeners are told, so that one of them can call forward and have the
      // new run last.
      mode_ = Mode::stopped;
      notify(toolkit::ClockStatus::completed);
    }
  }

 private:
  enum class Mode { stopped, forward, repeat };

  void notify(toolkit::ClockStatus status) {
    for (auto& listener : statusListeners_) listener(status);
  }

  std::chrono::milliseconds period_;
  Mode mode_ = Mode::stopped;
  bool started_ = false;
  Clock::time_point runStart_{};
  std::vector<std::function<void()>> listeners_;
  std::vector<std::function<void(toolkit::ClockStatus)>> statusListeners_;
};
