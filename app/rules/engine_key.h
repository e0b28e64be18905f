// The engines' names in the files and addresses the game writes, by the
// controller's engine numbers: 1 "zaz", 2 "tarvo", 3 "gorvel".
#pragma once

#include <string_view>

namespace rules {

// "" for a number that is no engine.
constexpr std::string_view EngineKey(int engine) {
  switch (engine) {
    case 1:
      return "zaz";
    case 2:
      return "tarvo";
    case 3:
      return "gorvel";
    default:
      return "";
  }
}

// 0 for a name that is no engine's.
constexpr int EngineFromKey(std::string_view key) {
  for (int engine = 1; engine <= 3; ++engine)
    if (EngineKey(engine) == key) return engine;
  return 0;
}

}  // namespace rules
