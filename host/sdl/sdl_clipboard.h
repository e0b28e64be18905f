// The clipboard on SDL. SDL serves it on the window's thread only: the UI
// thread's requests wait there until the window's loop runs them, and the
// answers go back to the UI thread.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "toolkit/clipboard.h"

class SdlClipboard : public toolkit::Clipboard {
 public:
  // `wakeWindow` makes the window's loop turn; `toUi` runs a task on the UI
  // thread.
  SdlClipboard(std::function<void()> wakeWindow, std::function<void(std::function<void()>)> toUi)
      : wakeWindow_(std::move(wakeWindow)), toUi_(std::move(toUi)) {}

  // UI thread.
  void copy(std::string text, std::function<void(const std::string& error)> done) override;
  void paste(std::function<void(std::optional<std::string> text)> done) override;

  // Window thread: the requests that wait.
  void serve();

 private:
  void request(std::function<void()> job);

  std::function<void()> wakeWindow_;
  std::function<void(std::function<void()>)> toUi_;
  std::mutex mutex_;
  std::vector<std::function<void()>> jobs_;
};
