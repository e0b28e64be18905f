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
  const struct {
    KeyPress key;
    Command command;
  } table[] = {
      {Ctrl(Key::letter, 'n'), Command::newGame},
      {Ctrl(Key::letter, 'z'), Command::takeBack},
      {Ctrl(Key::digit, '1'), Command::engine1},
      {Ctrl(Key::digit, '2'), Command::engine2},
      {Ctrl(Key::digit, '3'), Command::engine3},
      {Ctrl(Key::letter, 's'), Command::save},
      {Ctrl(Key::letter, 'o'), Command::open},
      {Ctrl(Key::letter, 'q'), Command::quit},
      {Ctrl(Key::letter, 'r'), Command::resign},
      {Ctrl(Key::letter, 'd'), Command::draw},
      {Ctrl(Key::letter, 'f'), Command::turnBoard},
      {Plain(Key::f1), Command::about},
      {Plain(Key::f2), Command::viewGame},
      {Plain(Key::left), Command::cursorLeft},
      {Plain(Key::right), Command::cursorRight},
      {Plain(Key::up), Command::cursorUp},
      {Plain(Key::down), Command::cursorDown},
      {Plain(Key::space), Command::act},
      {Plain(Key::enter), Command::enter},
      {Plain(Key::escape), Command::clear},
      {Plain(Key::backspace), Command::erase},
      {Ctrl(Key::letter, 'p'), Command::twoPlayers},
      {Ctrl(Key::letter, 't'), Command::turnEachMove},
      // Browsing the game: Alt with the arrows, Home and End, and the page keys.
      {{Key::left, 0, false, false, true}, Command::viewBack},
      {{Key::right, 0, false, false, true}, Command::viewForward},
      {{Key::home, 0, false, false, true}, Command::viewStart},
      {{Key::end, 0, false, false, true}, Command::viewLive},
      {Plain(Key::home), Command::viewStart},
      {Plain(Key::end), Command::viewLive},
      {Plain(Key::pageUp), Command::viewBackMove},
      {Plain(Key::pageDown), Command::viewForwardMove},
      {Ctrl(Key::letter, 'b'), Command::playOnHere},
      // The clipboard: Shift tells the position from the game.
      {Ctrl(Key::letter, 'c'), Command::copyGame},
      {{Key::letter, 'c', true, true, false}, Command::copyPosition},
      {Ctrl(Key::letter, 'v'), Command::paste},
      {{Key::up, 0, false, false, true}, Command::none},
      // The hosts pass '+', '=' and the keypad's + as plus, '-' and the keypad's - as minus.
      {Ctrl(Key::plus, 0), Command::levelUp},
      {Ctrl(Key::minus, 0), Command::levelDown},
      {{Key::plus, 0, true, true, false}, Command::levelUp},
      // Shift does not change a shortcut.
      {{Key::letter, 'n', true, true, false}, Command::newGame},
      // Not the game's: other letters and digits, Alt (the window's own keys), Ctrl+Alt (AltGr).
      {Ctrl(Key::letter, 'x'), Command::none},
      {Ctrl(Key::digit, '4'), Command::none},
      {{Key::letter, 'n', false, false, true}, Command::none},
      {{Key::letter, 'n', true, false, true}, Command::none},
      {{Key::f1, 0, false, false, true}, Command::none},
      {Ctrl(Key::enter, 0), Command::none},
      {Plain(Key::plus), Command::none},
      {Plain(Key::minus), Command::none},
      {{Key::minus, 0, true, false, true}, Command::none},
  };
  for (const auto& row : table)
    EXPECT_EQ(CommandFor(row.key), row.command) << "key " << static_cast<int>(row.key.key) << " '" << row.key.character
                                                << "' ctrl " << row.key.ctrl << " alt " << row.key.alt;
}

}  // namespace
