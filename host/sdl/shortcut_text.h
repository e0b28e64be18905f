// Tells typing from the text that comes with a shortcut's key ("+" of
// Ctrl+Plus). The key's own modifiers decide, not the state when the queue
// is read: a quick chord's press, text and release may wait in the queue
// together, and by the time the text is read Ctrl is up again.
#pragma once

#include <SDL.h>

class ShortcutText {
 public:
  void keyDown(const SDL_KeyboardEvent& event) { shortcutDown_ = (event.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0; }
  void keyUp() { shortcutDown_ = false; }
  // The text that comes now is typing; `held` is the modifiers held now.
  bool typing(SDL_Keymod held) const { return !shortcutDown_ && (held & (KMOD_CTRL | KMOD_GUI)) == 0; }

 private:
  bool shortcutDown_ = false;  // the last key pressed came with Ctrl or the system key
};
