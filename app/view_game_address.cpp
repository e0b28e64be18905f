/*
 * Builds the View page's query from a game's record, players, start and end, and derives the short
 * name of that end from the settled result. Optional parts are left out when empty, and free text
 * is percent-encoded so that an "&" in a name cannot start a new parameter.
 */
#include "app/view_game_address.h"

#include "app/rules/engine_key.h"
#include "toolkit/percent_encoding.h"

std::string ViewGameAddress(const std::string& page, const std::string& moveRecord, bool humanWhite,
                            std::int64_t activeEngine, const std::string& startFen, const ViewPlayers& players,
                            const std::string& end) {
  std::string address = page + toolkit::percentEncode(moveRecord);
  if (players.two) {
    address += "&players=two";
  } else {
    address += humanWhite ? "&you=w" : "&you=b";
    // Checked before the cast to int, so a large 64-bit number cannot wrap into a valid one.
    const bool known = activeEngine >= 1 && activeEngine <= 3;
    const std::string_view engine = known ? rules::EngineKey(static_cast<int>(activeEngine)) : "";
    if (!engine.empty()) address += "&engine=" + std::string(engine);
  }
  // Against an engine only the human's side takes a typed name.
  const bool whiteNamed = !players.white.empty() && (players.two || humanWhite);
  const bool blackNamed = !players.black.empty() && (players.two || !humanWhite);
  if (whiteNamed) address += "&white=" + toolkit::percentEncode(players.white);
  if (blackNamed) address += "&black=" + toolkit::percentEncode(players.black);
  if (!startFen.empty()) address += "&fen=" + toolkit::percentEncode(startFen);
  if (!end.empty()) address += "&end=" + toolkit::percentEncode(end);
  return address;
}

// Works by matching phrases in the settled words, so rewording them where they are made changes or
// loses the name given here.
std::string ViewEnd(const ChessGame& game) {
  const std::optional<ChessGame::Settled>& settled = game.settled();
  if (!settled) return "";
  const std::string& words = settled->words;
  const auto has = [&words](const char* part) { return words.find(part) != std::string::npos; };
  // The loser, for a resignation or a flag.
  const std::string loser = settled->result == "1-0" ? "b" : "w";
  if (settled->termination == "time forfeit") {
    // The side comes from the words, not the result, since a flag can also end in a draw: words
    // starting with "White" and "1/2-1/2" give "time-w-draw".
    const std::string flagged = words.rfind("White", 0) == 0 ? "w" : "b";
    return "time-" + flagged + (settled->result == "1/2-1/2" ? "-draw" : "");
  }
  if (has(" resigned: ")) return "resigned-" + loser;
  if (has("by agreement")) return "agreed";
  const std::string reason = has("three times") ? "repetition" : has("fifty moves") ? "fifty" : "";
  // rfind from 0 tests the beginning only. Both claim forms need a known reason; without one the
  // later tests decide.
  if (words.rfind("Draw claimed", 0) == 0 && !reason.empty()) return "claimed-" + reason;
  if (has("claimed the draw") && !reason.empty()) return "engine-claimed-" + reason;
  if (has("five times")) return "fivefold";
  if (has("75 moves")) return "seventy-five";
  return "";
}
