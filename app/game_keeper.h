// Keeps the game across runs: written to the user's state folder after
// every change, resumed at the next start.
#pragma once

#include "app/painter_helper.h"
#include "toolkit/console.h"
#include "toolkit/user_files.h"

class GameKeeper {
 public:
  GameKeeper(toolkit::UserFiles& files, toolkit::Console& console) : files_(files), console_(console) {}

  // Puts the kept game on `game`'s board, with its colour and engine. A
  // file that cannot be used is moved aside and the game stays new; either
  // way one console line says what happened. False when nothing was resumed.
  bool resume(PainterHelper& game);
  // Writes the game as it stands now; a failure is said on the console.
  void keep(const PainterHelper& game);

 private:
  void setAside(const std::string& why);

  toolkit::UserFiles& files_;
  toolkit::Console& console_;
};
