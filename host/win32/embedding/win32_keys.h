// Win32 key messages as the toolkit names them.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "toolkit/input_events.h"

// For WM_KEYDOWN and WM_SYSKEYDOWN: nothing for a key the game has no name
// for, for a letter, digit, plus or minus typed without Ctrl or Alt (it
// comes as WM_CHAR), and for the auto repeat of any key but the arrows and
// BackSpace.
std::optional<toolkit::KeyPress> keyPressOf(WPARAM virtualKey, LPARAM flags);

// WM_CHAR's UTF-16 units as UTF-8 text; a surrogate pair arrives in two
// messages. Control characters (Enter, Escape, Ctrl+letter) give nothing.
class TypedText {
 public:
  std::string add(wchar_t unit);

 private:
  wchar_t high_ = 0;
};
