#include "app/view_game_address.h"

#include "app/rules/engine_key.h"
#include "toolkit/percent_encoding.h"

std::string ViewGameAddress(const std::string& page, const std::string& moveRecord, bool humanWhite,
                            std::int64_t activeEngine, const std::string& startFen, const ViewPlayers& players) {
  std::string address = page + toolkit::percentEncode(moveRecord);
  if (players.two) {
    address += "&players=two";
  } else {
    address += humanWhite ? "&you=w" : "&you=b";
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
  return address;
}
