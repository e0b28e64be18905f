// What each key does on the game screen.
#pragma once

#include "toolkit/input_events.h"

enum class KeyCommand {
  none,
  newGame,
  takeBack,
  engine1,
  engine2,
  engine3,
  levelDown,  // Ctrl+Minus, on the main keys or the keypad
  levelUp,    // Ctrl+Plus, Ctrl+= or the keypad's +
  viewGame,
  about,
  save,
  open,
  quit,
  cursorLeft,
  cursorRight,
  cursorUp,
  cursorDown,
  act,    // Space: a tap on the cursor's square
  enter,  // plays the typed move, else acts as Space
  clear,  // Escape: drops the typed move
  erase,  // BackSpace: the typed move's last character, else a take back
};

KeyCommand CommandFor(const toolkit::KeyPress& key);
