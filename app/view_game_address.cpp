#include "app/view_game_address.h"

#include "app/rules/engine_key.h"
#include "toolkit/percent_encoding.h"

std::string ViewGameAddress(const std::string& page, const std::string& moveRecord, bool humanWhite,
                            std::int64_t activeEngine, const std::string& startFen) {
  std::string address = page + toolkit::percentEncode(moveRecord) + (humanWhite ? "&you=w" : "&you=b");
  const bool known = activeEngine >= 1 && activeEngine <= 3;
  const std::string_view engine = known ? rules::EngineKey(static_cast<int>(activeEngine)) : "";
  if (!engine.empty()) address += "&engine=" + std::string(engine);
  if (!startFen.empty()) address += "&fen=" + toolkit::percentEncode(startFen);
  return address;
}
