// Keys, pointer movement and the wheel, as the host passes them to the
// screen. Only the keys the game uses have names; hosts pass no others.
#pragma once

#include <cstdint>

namespace toolkit {

enum class Key {
  // Characters arrive as text (Screen::textInput); these are the keys that
  // are not text, and the letter and digit keys pressed with Ctrl.
  enter,
  escape,
  backspace,
  space,
  left,
  right,
  up,
  down,
  f1,
  f2,
  home,
  end,
  pageUp,
  pageDown,
  letter,  // with KeyPress::character 'a'..'z' (lower case)
  digit,   // with KeyPress::character '0'..'9'
  plus,    // '+' or '=' on the main keys, '+' on the keypad
  minus,
};

struct KeyPress {
  Key key = Key::escape;
  char character = 0;  // for Key::letter and Key::digit
  bool ctrl = false;   // Ctrl, or Command on a Mac keyboard
  bool shift = false;
  bool alt = false;
};

}  // namespace toolkit
