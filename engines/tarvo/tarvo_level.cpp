#include "engines/tarvo/tarvo_level.h"

namespace tarvo {

std::string LevelGoCommand(const EngineLevel& level) {
  if (level.depth > 0) return "go depth " + std::to_string(level.depth);
  if (level.seconds > 0) return "go movetime " + std::to_string(level.seconds);
  return kGameGo;
}

}  // namespace tarvo
