// The game as a PGN file: written for saving, and a file's game put on the
// board.
#pragma once

#include <string>

#include "app/painter_helper.h"
#include "toolkit/user_files.h"

// "1 half-move", "4 half-moves".
std::string HalfMoves(std::size_t count);

// The engines' names as players: "ZAZ", "Tarvo", "Gorvel".
const char* EngineName(PainterHelper::i64 engine);

// The game so far with the seven-tag roster: "You" (or the name typed) and
// the engine as White and Black ("Tarvo", or "Tarvo, level 9" below its
// Full level), or both players ("White" and "Black" unless named), `date`
// as "2026.12.21".
std::string GamePgn(const PainterHelper& game, const std::string& date);

// Puts the first game of a chosen or named file on the board: replayed on
// every engine, the human on the side to move, the engine and its level as
// they were. A file that is refused leaves the game as it stands. Returns
// the notice to show (none when the chooser was closed without choosing):
// information once opened, a warning when refused. A file with a review
// ([%eval] comments) opens with it.
Notice OpenPgnGame(PainterHelper& game, const toolkit::FileText& file);

// Text pasted from the clipboard: a FEN (its reader's refusal first), put
// on the board as a game with that start, or a PGN game; both as a file is
// opened, with the same refusals.
Notice PasteGame(PainterHelper& game, const std::string& text);
