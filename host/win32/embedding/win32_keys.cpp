/*
 * Turns Win32 key messages into the toolkit's two kinds of input: named key presses and typed
 * UTF-8 text. The two paths must not both report one stroke, so keyPressOf gives way to TypedText
 * for letters, digits, plus and minus unless Ctrl or Alt is held. TypedText keeps half a surrogate
 * pair between calls, so the units must reach the same object in order.
 */
#include "host/win32/embedding/win32_keys.h"

using toolkit::Key;

namespace {

// The high bit is the key's state as of the message being handled; the low bit, a toggle, is
// masked away.
bool down(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

// The lead byte carries the top bits, each later byte six more: U+00E9 becomes 0xC3 0xA9.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::optional<toolkit::KeyPress> keyPressOf(WPARAM virtualKey, LPARAM flags) {
  toolkit::KeyPress press;
  press.ctrl = down(VK_CONTROL);
  press.shift = down(VK_SHIFT);
  press.alt = down(VK_MENU);
  bool text = false;
  bool repeats = false;
  switch (virtualKey) {
    case VK_RETURN:
      press.key = Key::enter;
      break;
    case VK_ESCAPE:
      press.key = Key::escape;
      break;
    case VK_BACK:
      press.key = Key::backspace;
      repeats = true;
      break;
    case VK_SPACE:
      press.key = Key::space;
      break;
    case VK_LEFT:
      press.key = Key::left;
      repeats = true;
      break;
    case VK_RIGHT:
      press.key = Key::right;
      repeats = true;
      break;
    case VK_UP:
      press.key = Key::up;
      repeats = true;
      break;
    case VK_DOWN:
      press.key = Key::down;
      repeats = true;
      break;
    case VK_F1:
      press.key = Key::f1;
      break;
    case VK_F2:
      press.key = Key::f2;
      break;
    case VK_HOME:
      press.key = Key::home;
      break;
    case VK_END:
      press.key = Key::end;
      break;
    case VK_PRIOR:
      press.key = Key::pageUp;
      break;
    case VK_NEXT:
      press.key = Key::pageDown;
      break;
    case VK_OEM_PLUS:
    case VK_ADD:
      press.key = Key::plus;
      text = true;
      break;
    case VK_OEM_MINUS:
    case VK_SUBTRACT:
      press.key = Key::minus;
      text = true;
      break;
    default:
      if (virtualKey >= 'A' && virtualKey <= 'Z') {
        press.key = Key::letter;
        press.character = static_cast<char>('a' + (virtualKey - 'A'));
      } else if (virtualKey >= '0' && virtualKey <= '9') {
        press.key = Key::digit;
        // Virtual key codes of the digits equal their ASCII codes, so no shift is needed.
        press.character = static_cast<char>(virtualKey);
      } else {
        return std::nullopt;
      }
      text = true;
      break;
  }
  // Shift alone still leaves the key to WM_CHAR, which knows the layout's character.
  if (text && !press.ctrl && !press.alt) return std::nullopt;
  // Bit 30: the key was already down.
  if ((flags & (LPARAM{1} << 30)) != 0 && !repeats) return std::nullopt;
  return press;
}

std::string TypedText::add(wchar_t unit) {
  std::string out;
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    high_ = unit;
    return out;
  }
  if (unit >= 0xDC00 && unit <= 0xDFFF) {
    // 0xD83D then 0xDE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. A low half without a high one
    // adds nothing.
    if (high_ != 0) appendUtf8(out, 0x10000 + ((char32_t(high_) - 0xD800) << 10) + (char32_t(unit) - 0xDC00));
    high_ = 0;
    return out;
  }
  // Forgets a high half that got no partner, so that it cannot join a later low one.
  high_ = 0;
  if (unit < 0x20 || unit == 0x7F) return out;
  appendUtf8(out, char32_t(unit));
  return out;
}
