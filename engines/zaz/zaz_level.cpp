#include "engines/zaz/zaz_level.h"

namespace zaz {

void ApplyLevel(ZAZ& engine, const EngineLevel& level) {
  // The engine's own depthLimit and timeLimit stay the hard limits at every
  // level; a level only sets a shorter time of its own.
  engine.searchDepthLimit = 0;
  engine.timeLimitMs = level.seconds > 0 ? level.seconds * 1000 : 0;
  engine.iterationLimit = level.depth > 0 ? level.depth : 0;
  // Centipawns to the engine's 256 per pawn.
  engine.rootWindow = level.window > 0 ? level.window * 256 / 100 : 0;
}

}  // namespace zaz
