// The clipboard on Win32, as Unicode text. The view's thread is the UI
// thread, so it is served at once; the answers still come as posted tasks,
// as the toolkit promises.
#pragma once

#include <windows.h>

#include <functional>

#include "toolkit/clipboard.h"

class Win32Clipboard : public toolkit::Clipboard {
 public:
  // `owner` is the window that opens the clipboard; `toUi` posts a task.
  Win32Clipboard(HWND owner, std::function<void(std::function<void()>)> toUi) : owner_(owner), toUi_(std::move(toUi)) {}

  void copy(std::string text, std::function<void(const std::string& error)> done) override;
  void paste(std::function<void(std::optional<std::string> text)> done) override;

 private:
  HWND owner_;
  std::function<void(std::function<void()>)> toUi_;
};
