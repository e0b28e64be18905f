// Drives frames from the message loop at the display's rate: a timer thread
// posts one frame message per refresh to the view, and never a second one
// while the first still waits, so a long frame does not pile up work. While
// the view wants no frames the thread rests and posts nothing, so that an
// idle window's thread sleeps in its message wait.
#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <thread>

class FramePacer {
 public:
  FramePacer(HWND window, UINT message, std::chrono::microseconds period);
  ~FramePacer();
  FramePacer(const FramePacer&) = delete;
  FramePacer& operator=(const FramePacer&) = delete;

  // The UI thread took the waiting frame message.
  void frameTaken() { waiting_ = false; }
  // Whether frames are wanted; the first one after a rest comes at once.
  void setActive(bool active) {
    if (active_.exchange(active) != active && active) SetEvent(wake_);
  }

  // The refresh period of the monitor that shows `window`; 60 Hz when the
  // system does not say.
  static std::chrono::microseconds displayPeriod(HWND window);

 private:
  void run();

  HWND window_;
  UINT message_;
  std::chrono::microseconds period_;
  std::atomic<bool> waiting_{false};
  std::atomic<bool> active_{true};
  HANDLE stop_;
  HANDLE wake_;
  HANDLE timer_;
  bool coarseTimer_ = false;
  std::thread thread_;
};
