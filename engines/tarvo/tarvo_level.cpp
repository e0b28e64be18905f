/*
 * Turns a level into a go command and a root window; zero or negative depth, seconds or window
 * count as not set.
 */
#include "engines/tarvo/tarvo_level.h"

namespace tarvo {

std::string LevelGoCommand(const EngineLevel& level) {
  if (level.depth > 0) return "go depth " + std::to_string(level.depth);
  if (level.seconds > 0) return "go movetime " + std::to_string(level.seconds);
  return kGameGo;
}

void ApplyLevel(TarvoChess& engine, const EngineLevel& level) {
  engine.root_window = level.window > 0 ? level.window : 0;
}

}  // namespace tarvo
