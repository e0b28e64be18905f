// A new game from a position given as FEN: the human plays the side to move,
// against the engine and at the level of the game that stood. A position
// that cannot be played is refused with its reason, and the game on the
// board stays as it is.
#pragma once

#include <string>

#include "app/notice.h"
#include "app/painter_helper.h"

// The notice to show: information once started, a warning when refused.
Notice StartFromFen(PainterHelper& game, const std::string& fen);
