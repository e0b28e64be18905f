// A move typed on the keyboard ("e4", "Nxf3", "e7e8n", "O-O"), played as
// its two taps would play it: animated, then answered.
#pragma once

#include <string>
#include <string_view>

#include "app/painter_helper.h"

// "" once the move has started, else why not, in words.
std::string PlayTypedMove(PainterHelper& game, std::string_view text);
