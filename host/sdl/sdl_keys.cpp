/*
 * Translates one SDL key event into the toolkit's key press: the modifiers are read first, then
 * the switch names the key and marks whether it also types text and whether it may repeat. The two
 * marks decide at the end whether the press is dropped.
 */
#include "host/sdl/sdl_keys.h"

using toolkit::Key;

std::optional<toolkit::KeyPress> keyPressOf(const SDL_KeyboardEvent& event) {
  toolkit::KeyPress press;
  const Uint16 mod = event.keysym.mod;
  // The GUI key (Command on a Mac) counts as Ctrl.
  press.ctrl = (mod & (KMOD_CTRL | KMOD_GUI)) != 0;
  press.shift = (mod & KMOD_SHIFT) != 0;
  press.alt = (mod & KMOD_ALT) != 0;
  const SDL_Keycode code = event.keysym.sym;
  bool text = false;  // typed without Ctrl or Alt, it arrives as text
  bool repeats = false;
  switch (code) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      press.key = Key::enter;
      break;
    case SDLK_ESCAPE:
      press.key = Key::escape;
      break;
    case SDLK_BACKSPACE:
      press.key = Key::backspace;
      repeats = true;
      break;
    case SDLK_SPACE:
      press.key = Key::space;
      break;
    case SDLK_LEFT:
      press.key = Key::left;
      repeats = true;
      break;
    case SDLK_RIGHT:
      press.key = Key::right;
      repeats = true;
      break;
    case SDLK_UP:
      press.key = Key::up;
      repeats = true;
      break;
    case SDLK_DOWN:
      press.key = Key::down;
      repeats = true;
      break;
    case SDLK_F1:
      press.key = Key::f1;
      break;
    case SDLK_F2:
      press.key = Key::f2;
      break;
    case SDLK_HOME:
      press.key = Key::home;
      break;
    case SDLK_END:
      press.key = Key::end;
      break;
    case SDLK_PAGEUP:
      press.key = Key::pageUp;
      break;
    case SDLK_PAGEDOWN:
      press.key = Key::pageDown;
      break;
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
      press.key = Key::plus;
      text = true;
      break;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      press.key = Key::minus;
      text = true;
      break;
    default:
      if (code >= SDLK_a && code <= SDLK_z) {
        press.key = Key::letter;
        // Letters come from the unshifted key code, so Ctrl+Shift+C gives 'c' with shift set.
        press.character = static_cast<char>('a' + (code - SDLK_a));
      } else if (code >= SDLK_0 && code <= SDLK_9) {
        press.key = Key::digit;
        press.character = static_cast<char>('0' + (code - SDLK_0));
      } else {
        return std::nullopt;
      }
      text = true;
      break;
  }
  // Shift alone does not make a shortcut: Shift with the equals key is dropped here and left to
  // text input, while Ctrl with it gives Key::plus.
  if (text && !press.ctrl && !press.alt) return std::nullopt;
  // A held Enter or Ctrl+letter therefore acts once, while a held arrow keeps moving.
  if (event.repeat != 0 && !repeats) return std::nullopt;
  return press;
}
