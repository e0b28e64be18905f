// The program's icon on its window, for task bars and window switchers that
// do not find it through the desktop entry.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>

// Sets the PNG image `file` as the icon of `window`; says in `error` why not.
bool setWindowIcon(SDL_Window* window, const std::filesystem::path& file, std::string& error);
