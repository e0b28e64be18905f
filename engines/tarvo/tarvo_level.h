// Engine 2 at a level of play: the game's "go movetime 4" is its Full level;
// a lower level is a "go depth N" (or a shorter "go movetime S") in its own
// command language, and may choose among the near-best root moves.
#pragma once

#include <string>

#include "engines/contracts/engine_level.h"
#include "engines/tarvo/tarvochess/tarvo_chess.h"

namespace tarvo {

// The game's own go command.
inline constexpr const char* kGameGo = "go movetime 4";

// The go command for `level`: its depth when it sets one, else its time,
// else the game's.
std::string LevelGoCommand(const EngineLevel& level);

// Sets the engine's root window for `level` (none at the Full level); the
// limits travel in the go command.
void ApplyLevel(TarvoChess& engine, const EngineLevel& level);

}  // namespace tarvo
