// The system's clipboard, for text. Both calls answer later, on the UI
// thread, since some windowing systems serve the clipboard on another.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace toolkit {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Puts `text` (UTF-8) on the clipboard; `done` gets "" or why it failed.
  virtual void copy(std::string text, std::function<void(const std::string& error)> done) = 0;
  // The clipboard's text; nothing when it holds no text.
  virtual void paste(std::function<void(std::optional<std::string> text)> done) = 0;
};

}  // namespace toolkit
