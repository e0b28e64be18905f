// Keeps the game across runs: written to the user's state folder after
// every change, resumed at the next start.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "app/painter_helper.h"
#include "toolkit/console.h"
#include "toolkit/user_files.h"

class GameKeeper {
 public:
  // What the player must know, for the window: the text and whether it
  // warns.
  using Tell = std::function<void(const std::string& text, bool warning)>;

  GameKeeper(toolkit::UserFiles& files, toolkit::Console& console, Tell tell = {})
      : files_(files), console_(console), tell_(std::move(tell)) {}

  // Claims the kept game for this window, on the first call. When another
  // window owns it, or it cannot be claimed, the console and the window are
  // told once that this game is not kept, and the kept game is neither
  // read nor written: the other window's game stays as it is. False then,
  // and without a state folder.
  bool hold();
  // Puts the kept game on `game`'s board, with its colour and engine. A
  // file that cannot be used is moved aside and the game stays new; either
  // way one console line says what happened, and the window is told of a
  // file set aside. Nothing is read without a state folder or the hold.
  // False when nothing was resumed.
  bool resume(PainterHelper& game);
  // False when the user has no state folder: games are not kept.
  bool keeps() const { return !files_.keptGamePath().empty(); }
  // Writes the game as it stands now; a failure is said on the console, and
  // to the window once for each kind of failure. Nothing without a state
  // folder or the hold.
  void keep(const PainterHelper& game);

 private:
  void setAside(const std::string& why);
  void say(const std::string& text, bool warning);

  toolkit::UserFiles& files_;
  toolkit::Console& console_;
  Tell tell_;
  std::set<std::string> failuresTold_;
  std::optional<bool> held_;
};
