/*
 * Turns a key press into a command from the press alone, with no view of the game, so the caller
 * decides what a command means at the moment. Presses with Ctrl are settled first and never fall
 * through to the plain keys: Ctrl+Left moves no cursor.
 */
#include "app/key_commands.h"

using toolkit::Key;

KeyCommand CommandFor(const toolkit::KeyPress& key) {
  if (key.ctrl && !key.alt) {
    if (key.key == Key::letter) {
      switch (key.character) {
        case 'n':
          return KeyCommand::newGame;
        case 'z':
          return KeyCommand::takeBack;
        case 's':
          return KeyCommand::save;
        case 'o':
          return KeyCommand::open;
        case 'q':
          return KeyCommand::quit;
        default:
          return KeyCommand::none;
      }
    }
    if (key.key == Key::digit) {
      switch (key.character) {
        case '1':
          return KeyCommand::engine1;
        case '2':
          return KeyCommand::engine2;
        case '3':
          return KeyCommand::engine3;
        default:
          return KeyCommand::none;
      }
    }
    if (key.key == Key::plus) return KeyCommand::levelUp;
    if (key.key == Key::minus) return KeyCommand::levelDown;
    return KeyCommand::none;
  }
  // Alt alone gets here, and so does Ctrl with Alt, which is how Windows reports AltGr; a
  // character typed that way must not set off a shortcut.
  if (key.ctrl || key.alt) return KeyCommand::none;
  switch (key.key) {
    case Key::f1:
      return KeyCommand::about;
    case Key::f2:
      return KeyCommand::viewGame;
    case Key::left:
      return KeyCommand::cursorLeft;
    case Key::right:
      return KeyCommand::cursorRight;
    case Key::up:
      return KeyCommand::cursorUp;
    case Key::down:
      return KeyCommand::cursorDown;
    case Key::space:
      return KeyCommand::act;
    case Key::enter:
      return KeyCommand::enter;
    case Key::escape:
      return KeyCommand::clear;
    case Key::backspace:
      return KeyCommand::erase;
    default:
      return KeyCommand::none;
  }
}
