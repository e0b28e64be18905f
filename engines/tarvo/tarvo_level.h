// Engine 2 at a level of play, in its own command language: the game's
// "go movetime 4" is its Full level; a lower level is a "go depth N" or a
// shorter "go movetime S". Engine 2's levels have no root window: they are
// the ladder's strongest, above engine 3's Full level.
#pragma once

#include <string>

#include "engines/contracts/engine_level.h"

namespace tarvo {

// The game's own go command.
inline constexpr const char* kGameGo = "go movetime 4";

// The go command for `level`: its depth when it sets one, else its time,
// else the game's.
std::string LevelGoCommand(const EngineLevel& level);

}  // namespace tarvo
