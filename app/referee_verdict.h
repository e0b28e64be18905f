// How the game stands, as the referee (engine 1) says it in its status text
// after every change of its board. This reading is the game's one judge:
// the status picture, the panel's words, the PGN result and the kept game
// all take it from here.
#pragma once

#include <string>

#include "app/rules/game_end.h"

struct RefereeVerdict {
  bool check = false;
  bool checkMate = false;
  bool staleMate = false;
  bool repetition = false;
  bool fiftyMoves = false;
  // No series of legal moves can mate: drawn at once.
  bool deadPosition = false;
  // "1-0" or "0-1" after a mate, "1/2-1/2" for a draw the text reports, else "".
  std::string result;

  // Looks only for "Check!", "CheckMate!", "StaleMate!", "1-0", "0-1",
  // "1/2", "Repetition", "50 Move rule" and "Dead position".
  static RefereeVerdict Read(const std::string& text);

  // The game's end: a mate, a stalemate or a dead position; `none` while it
  // goes on, also when a repetition or the fifty-move rule is reported.
  rules::GameEnd End() const;
  // The end in the panel's words; else the draw that can be claimed (a
  // repetition or the fifty-move rule); "" while the game simply goes on.
  std::string Words() const;
  // The PGN result: the end's, "*" while the game goes on.
  std::string ResultToken() const { return rules::ResultToken(End()); }
  bool Over() const { return End() != rules::GameEnd::none; }

  bool operator==(const RefereeVerdict&) const = default;
};
