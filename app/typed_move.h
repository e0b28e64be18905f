// A move typed on the keyboard ("e4", "Nxf3", "e7e8n", "O-O"), played as
// its two taps would play it: animated, then answered. Followed by "draw"
// ("Ng1draw") it claims a draw with the move: a third repetition or fifty
// moves that the move itself makes.
#pragma once

#include <string>
#include <string_view>

#include "app/painter_helper.h"

// "" once the move has started, else why not, in words.
std::string PlayTypedMove(PainterHelper& game, std::string_view text);
