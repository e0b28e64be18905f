// Engine 3 at a level of play: the game's limits (depth 3, which is also the
// quiescence depth, and 4 seconds) are its Full level; a lower level searches
// less deeply and may choose among the near-best root moves.
#pragma once

#include "engines/contracts/engine_level.h"
#include "engines/gorvel/gorvelchess/search_move.h"

namespace gorvel {

// The game's own limits.
inline constexpr i64 kGameDepth = 3;
inline constexpr i64 kGameSeconds = 4;

// Sets the search up for `level`: depth (also the quiescence depth, one
// setting as in the game) and time, the game's where the level leaves them
// 0, and the root window; no millisecond, node or stop limit.
void ApplyLevel(SearchMove& search, const EngineLevel& level);

}  // namespace gorvel
