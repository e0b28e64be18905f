// Drives frames from the message loop at the display's rate: a timer thread
// posts one frame message per refresh to the view, and never a second one
// while the first still waits, so a long frame does not pile up work.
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

  // The refresh period of the monitor that shows `window`; 60 Hz when the
  // system does not say.
  static std::chrono::microseconds displayPeriod(HWND window);

 private:
  void run();

  HWND window_;
  UINT message_;
  std::chrono::microseconds period_;
  std::atomic<bool> waiting_{false};
  HANDLE stop_;
  HANDLE timer_;
  bool coarseTimer_ = false;
  std::thread thread_;
};
