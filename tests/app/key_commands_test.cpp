// Which key does what on the game screen.
#include "app/key_commands.h"

#include <gtest/gtest.h>

namespace {

using toolkit::Key;
using toolkit::KeyPress;

// Checks the mapping from one key press to one game command with a single table. A press is built
// from key, character, Ctrl, Shift and Alt, in that order; the two helpers cover the common
// shapes, and rows that need Shift or Alt spell out all five. Each row goes through CommandFor by
// itself, so the order of the rows does not matter.
KeyPress Ctrl(Key key, char c) { return {key, c, true, false, false}; }
KeyPress Plain(Key key) { return {key, 0, false, false, false}; }

TEST(KeyCommands, EachShortcutAndKeyHasItsCommand) {
  // Letters and digits share one key value each and are told apart by their character, so Ctrl
  // with 'x' or '4' must give none although 'n' and '1' are commands. Plus and minus count with
  // Ctrl held and mean nothing without it, while Enter is the reverse.
  const struct {
    KeyPress key;
    KeyCommand command;
  } table[] = {
      {Ctrl(Key::letter, 'n'), KeyCommand::newGame},
      {Ctrl(Key::letter, 'z'), KeyCommand::takeBack},
      {Ctrl(Key::digit, '1'), KeyCommand::engine1},
      {Ctrl(Key::digit, '2'), KeyCommand::engine2},
      {Ctrl(Key::digit, '3'), KeyCommand::engine3},
      {Ctrl(Key::letter, 's'), KeyCommand::save},
      {Ctrl(Key::letter, 'o'), KeyCommand::open},
      {Ctrl(Key::letter, 'q'), KeyCommand::quit},
      {Plain(Key::f1), KeyCommand::about},
      {Plain(Key::f2), KeyCommand::viewGame},
      {Plain(Key::left), KeyCommand::cursorLeft},
      {Plain(Key::right), KeyCommand::cursorRight},
      {Plain(Key::up), KeyCommand::cursorUp},
      {Plain(Key::down), KeyCommand::cursorDown},
      {Plain(Key::space), KeyCommand::act},
      {Plain(Key::enter), KeyCommand::enter},
      {Plain(Key::escape), KeyCommand::clear},
      {Plain(Key::backspace), KeyCommand::erase},
      // The hosts pass '+', '=' and the keypad's + as plus, '-' and the keypad's - as minus.
      {Ctrl(Key::plus, 0), KeyCommand::levelUp},
      {Ctrl(Key::minus, 0), KeyCommand::levelDown},
      {{Key::plus, 0, true, true, false}, KeyCommand::levelUp},
      // Shift does not change a shortcut.
      {{Key::letter, 'n', true, true, false}, KeyCommand::newGame},
      // Not the game's: other letters and digits, Alt (the window's own keys), Ctrl+Alt (AltGr).
      {Ctrl(Key::letter, 'x'), KeyCommand::none},
      {Ctrl(Key::digit, '4'), KeyCommand::none},
      {{Key::letter, 'n', false, false, true}, KeyCommand::none},
      {{Key::letter, 'n', true, false, true}, KeyCommand::none},
      {{Key::f1, 0, false, false, true}, KeyCommand::none},
      {Ctrl(Key::enter, 0), KeyCommand::none},
      {Plain(Key::plus), KeyCommand::none},
      {Plain(Key::minus), KeyCommand::none},
      {{Key::minus, 0, true, false, true}, KeyCommand::none},
  };
  // EXPECT rather than ASSERT lets the loop go on after a wrong row, and the message names the
  // press because the table has no row titles.
  for (const auto& row : table)
    EXPECT_EQ(CommandFor(row.key), row.command) << "key " << static_cast<int>(row.key.key) << " '" << row.key.character
                                                << "' ctrl " << row.key.ctrl << " alt " << row.key.alt;
}

}  // namespace
