/*
 * Turns the referee's status text into flags by plain substring search, then derives the end of
 * the game and its wording from those flags alone.
 */
#include "app/referee_verdict.h"

namespace {
bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
}  // namespace

RefereeVerdict RefereeVerdict::Read(const std::string& s) {
  RefereeVerdict v;
  // The search minds case and punctuation: "CheckMate!" does not contain "Check!", so a mate alone
  // leaves this flag false.
  v.check = Contains(s, "Check!");
  v.checkMate = Contains(s, "CheckMate!");
  v.staleMate = Contains(s, "StaleMate!");
  if (v.checkMate) {
    if (Contains(s, "1-0")) v.result = "1-0";
    if (Contains(s, "0-1")) v.result = "0-1";
  }
  if (Contains(s, "1/2")) v.result = "1/2-1/2";
  v.repetition = Contains(s, "Repetition");
  v.fiftyMoves = Contains(s, "50 Move rule");
  v.deadPosition = Contains(s, "Dead position");
  return v;
}

rules::GameEnd RefereeVerdict::End() const {
  if (checkMate) return result == "1-0" ? rules::GameEnd::whiteWins : rules::GameEnd::blackWins;
  if (staleMate) return rules::GameEnd::stalemate;
  if (deadPosition) return rules::GameEnd::deadPosition;
  return rules::GameEnd::none;
}

std::string RefereeVerdict::Words() const {
  // An end goes before a draw that can be claimed; with both claims reported, the fifty-move rule
  // is the one named.
  if (Over()) return rules::EndText(End());
  // Not an end: the game goes on unless a player claims the draw.
  if (fiftyMoves) return rules::EndText(rules::GameEnd::fiftyMoves);
  if (repetition) return rules::EndText(rules::GameEnd::repetition);
  return "";
}
