#include "engines/zaz/zaz_level.h"

namespace zaz {

void ApplyLevel(ZAZ& engine, const EngineLevel& level) {
  engine.searchDepthLimit = kGameDepth;
  engine.timeLimitMs = (level.seconds > 0 ? level.seconds : kGameSeconds) * 1000;
  engine.iterationLimit = level.depth > 0 ? level.depth : 0;
  // Centipawns to the engine's 256 per pawn.
  engine.rootWindow = level.window > 0 ? level.window * 256 / 100 : 0;
}

}  // namespace zaz
