/*
 * Writes every depth, time, node and root-window setting it handles, never leaving one as it was,
 * so no earlier limit of these lingers.
 */
#include "engines/gorvel/gorvel_level.h"

namespace gorvel {

void ApplyLevel(SearchMove& search, const EngineLevel& level) {
  search.maxDepth = search.maxQDepth = level.depth > 0 ? level.depth : kGameDepth;
  search.thinkSeconds = search.maxThinkSeconds = level.seconds > 0 ? level.seconds : kGameSeconds;
  search.moveTimeMicros = 0;
  search.fixedMoveTime = false;
  search.nodeLimit = 0;
  search.rootWindow = level.window > 0 ? level.window : 0;
}

}  // namespace gorvel
