// What the program was started with: `--new` (a new game, the kept one left
// unread), `--verbose`, `--two-players`, `--clock M+S`, `--fen FEN` (a new game
// from that position), `--review` and a PGN file to open.
#pragma once

#include <string>
#include <vector>

struct CommandLine {
  bool newGame = false;
  bool verbose = false;              // `--verbose`: the engines' diagnostics on the console
  bool review = false;               // `--review`: the game opened (`--review FILE.pgn`) is reviewed at once
  bool twoPlayers = false;           // `--two-players`: two people at the board, no engine moves
  std::string clock;                 // `--clock 5+3` or `--clock none`; "" when not given
  std::string fen;                   // `--fen "FEN"`; "" when not given
  std::string pgnFile;               // "" when none
  std::vector<std::string> unknown;  // said on the console and otherwise ignored
};

CommandLine ReadCommandLine(int argc, const char* const* argv);
