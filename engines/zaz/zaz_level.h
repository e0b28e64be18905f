// ZAZ at a level of play: the game's limits (4 plies, 4 seconds) are its
// Full level; a lower level searches less deeply or less long and, lowest,
// chooses among the near-best root moves.
#pragma once

#include "engines/contracts/engine_level.h"
#include "engines/zaz/zazchess/zaz.h"

namespace zaz {

// Sets the object's search up for `level`: its depth as the last iteration
// (the engine's depthLimit, the game's 4 plies, stays the hard ply limit, so
// captures are still searched to the fourth ply), its time where it sets one
// (else the engine's timeLimit), and its root window. The engine's shared
// settings stay as they are.
void ApplyLevel(ZAZ& engine, const EngineLevel& level);

}  // namespace zaz
