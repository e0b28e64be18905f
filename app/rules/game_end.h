// How a game stands at its current position: over by checkmate or
// stalemate, drawn because neither side can mate, by repetition or by the
// fifty-move rule, or going on; in the words the screen shows and as the
// result token of PGN.
#pragma once

#include <string>

#include "app/rules/game.h"

namespace rules {

enum class GameEnd { none, whiteWins, blackWins, stalemate, deadPosition, repetition, fiftyMoves };

// Decided in the referee's order: no legal move is checkmate or stalemate;
// then a dead position (IsDeadPosition) ends the game, in check or not;
// otherwise a side in check is simply in check (no draw is reported on that
// move); then 100 reversible half-moves are the fifty-move rule, then a
// third occurrence of the position is a repetition (Game tells how both
// count).
GameEnd EndOf(const Game& game);

// "Checkmate: White wins 1-0", "Checkmate: Black wins 0-1", "Stalemate:
// draw", "Draw: neither side can mate"; for a repetition or the fifty-move
// rule, that a draw can be claimed; "" while the game simply goes on.
std::string EndText(GameEnd end);

// "1-0", "0-1", "1/2-1/2", or "*" while the game goes on (also when a draw
// can be claimed).
std::string ResultToken(GameEnd end);

}  // namespace rules
