#include "engines/zaz/zaz_level.h"

namespace zaz {

void ApplyLevel(ZAZ& engine, const EngineLevel& level) {
  ZAZ::depthLimit = kGameDepth;
  engine.iterationLimit = level.depth > 0 ? level.depth : 0;
  ZAZ::timeLimit = level.seconds > 0 ? level.seconds : kGameSeconds;
  ZAZ::timeLimitMs = 0;
  // Centipawns to the engine's 256 per pawn.
  engine.rootWindow = level.window > 0 ? level.window * 256 / 100 : 0;
}

}  // namespace zaz
