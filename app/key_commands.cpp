/*
 * Turns one key press into at most one command and keeps no state. The modifiers pick one of three
 * tables (Ctrl without Alt, Alt without Ctrl, neither), and the key is looked up in that table
 * alone. A press without an entry gives Command::none, on which GameBoardState::keyDown() returns
 * without a repaint.
 */
#include "app/key_commands.h"

using toolkit::Key;

Command CommandFor(const toolkit::KeyPress& key) {
  if (key.ctrl && !key.alt) {
    if (key.key == Key::letter) {
      // Letters are matched in lower case, also while Shift is down: Ctrl+Shift+C has to arrive as
      // 'c' with the shift flag set, since a 'C' would fall to the default. Shift makes a
      // difference for this one letter; elsewhere it is ignored.
      switch (key.character) {
        case 'n':
          return Command::newGame;
        case 'z':
          return Command::takeBack;
        case 's':
          return Command::save;
        case 'o':
          return Command::open;
        case 'q':
          return Command::quit;
        case 'r':
          return Command::resign;
        case 'd':
          return Command::draw;
        case 'f':
          return Command::turnBoard;
        case 'p':
          return Command::twoPlayers;
        case 't':
          return Command::turnEachMove;
        case 'c':
          return key.shift ? Command::copyPosition : Command::copyGame;
        case 'v':
          return Command::paste;
        case 'b':
          return Command::playOnHere;
        default:
          return Command::none;
      }
    }
    if (key.key == Key::digit) {
      switch (key.character) {
        case '1':
          return Command::engine1;
        case '2':
          return Command::engine2;
        case '3':
          return Command::engine3;
        default:
          return Command::none;
      }
    }
    if (key.key == Key::plus) return Command::levelUp;
    if (key.key == Key::minus) return Command::levelDown;
    return Command::none;
  }
  if (key.alt && !key.ctrl) {
    switch (key.key) {
      case Key::left:
        return Command::viewBack;
      case Key::right:
        return Command::viewForward;
      case Key::home:
        return Command::viewStart;
      case Key::end:
        return Command::viewLive;
      default:
        return Command::none;
    }
  }
  // With either modifier alone the function has returned above, so this stops Ctrl and Alt held
  // together. Without it Ctrl+Alt+Left would move the cursor as plain Left does.
  if (key.ctrl || key.alt) return Command::none;
  switch (key.key) {
    case Key::f1:
      return Command::about;
    case Key::f2:
      return Command::viewGame;
    case Key::left:
      return Command::cursorLeft;
    case Key::right:
      return Command::cursorRight;
    case Key::up:
      return Command::cursorUp;
    case Key::down:
      return Command::cursorDown;
    case Key::space:
      return Command::act;
    case Key::enter:
      return Command::enter;
    case Key::escape:
      return Command::clear;
    case Key::backspace:
      return Command::erase;
    // Home and End give the same commands here as with Alt; Left and Right do not, because without
    // Alt they move the cursor.
    case Key::home:
      return Command::viewStart;
    case Key::end:
      return Command::viewLive;
    case Key::pageUp:
      return Command::viewBackMove;
    case Key::pageDown:
      return Command::viewForwardMove;
    default:
      return Command::none;
  }
}
