// What `brelo_chess --help` prints: the arguments the game reads, as its
// manual page tells them.
#pragma once

#include <string_view>

namespace host {

inline constexpr std::string_view kCommandUsage =
    "Usage: brelo_chess [--new] [--verbose] [--clock M+S|none] [--fen \"FEN\"] [--review] [FILE.pgn]\n"
    "Play chess against three built-in engines.\n"
    "\n"
    "  --new            start a new game; the kept game is not read\n"
    "  --verbose        print the engines' diagnostics on the console\n"
    "  --clock M+S      play new games with M minutes and S seconds a move; none: untimed\n"
    "  --fen \"FEN\"      start a new game from this position: you play the side to move\n"
    "                   against the current engine; a position that cannot be played\n"
    "                   is refused with its reason\n"
    "  --review         review the game it opens (FILE.pgn, or the kept game) with Tarvo;\n"
    "                   the console tells each side's mistakes and accuracy\n"
    "  FILE.pgn         open the first game of this PGN file (SetUp and FEN tags too)\n"
    "  --help           print this and end\n";

// Whether the arguments (the program's name not among them) ask for the
// usage: --help or -h before any "--".
inline bool AsksForUsage(int argc, const char* const* argv) {
  for (int i = 0; i < argc && argv[i] != nullptr; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") return false;
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

}  // namespace host
