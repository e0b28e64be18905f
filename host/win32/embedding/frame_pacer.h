// Paces a view's frames at the display's rate with a waitable timer that the
// message loop waits on beside the message queue (see message_loop.h). The
// loop takes every waiting message before it runs a frame that is due, so
// input is never held behind frames, however long a frame takes; a posted
// frame message would be taken before input and starve it. While the view
// wants no frames the timer is off and the loop sleeps in its message wait.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <vector>

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // Made and used on the thread whose message loop runs the frames.
  FramePacer(std::chrono::microseconds period, std::function<void()> frame);
  ~FramePacer();
  FramePacer(const FramePacer&) = delete;
  FramePacer& operator=(const FramePacer&) = delete;

  // Whether frames are wanted; the first one after a rest is due at once.
  void setActive(bool active);
  bool active() const { return active_; }
  // Signalled while a frame is due; the loop waits on it while active.
  HANDLE timer() const { return timer_; }
  // Runs the frame if it is due; false when it is not.
  bool runIfDue();

  // The refresh period of the monitor that shows `window`; 60 Hz when the
  // system does not say.
  static std::chrono::microseconds displayPeriod(HWND window);
  // The pacers made on the calling thread, for its message loop.
  static const std::vector<FramePacer*>& onThisThread();

 private:
  void schedule(Clock::time_point at);

  std::chrono::microseconds period_;
  std::function<void()> frame_;
  HANDLE timer_;
  bool coarseTimer_ = false;
  bool active_ = false;
  // Due without waiting for the timer: the first frame after a rest.
  bool dueNow_ = false;
  Clock::time_point next_{};
};
