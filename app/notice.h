// One message for the player, shown in the panel until the next action: a
// refused move or file, where a game was saved, the level chosen, a page or
// a file that could not be used. Information has a calm colour; only
// refusals and failures warn.
#pragma once

#include <string>

struct Notice {
  enum class Tone { information, warning };

  std::string text;  // "" hides it
  Tone tone = Tone::information;
  // It tells the level chosen, and follows the level while it is shown.
  bool ofLevel = false;

  void show(std::string what, Tone how = Tone::warning, bool levelChosen = false) {
    text = std::move(what);
    tone = how;
    ofLevel = levelChosen;
  }
  void clear() { show("", Tone::information); }
  bool empty() const { return text.empty(); }
};
