// SDL's key presses as the toolkit names them.
#pragma once

#include <SDL.h>

#include <optional>

#include "toolkit/input_events.h"

// Nothing for a key the game has no name for, for a letter, digit, plus or
// minus typed without Ctrl or Alt (it comes as text), and for the auto
// repeat of any key but the arrows and BackSpace.
std::optional<toolkit::KeyPress> keyPressOf(const SDL_KeyboardEvent& event);
