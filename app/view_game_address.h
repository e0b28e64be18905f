// The View page's address for the game being played.
#pragma once

#include <cstdint>
#include <string>

#include "app/chess_game.h"

// `page` is the page's address up to and with "?m=" (the bundled page's or
// the configured one); then come the move record (engine 1's, "e2e4_e7e5_"),
// "&you=w" or "&you=b" for the human's side, and "&engine=" with the
// engine's name in the controller's numbering (1 zaz, 2 tarvo, 3 gorvel;
// left out for any other number), "&fen=" with the start of a game from a
// set-up position (left out when `startFen` is ""), then "&end=" and `end`
// when the players ended the game (ViewEnd). The record and the FEN are
// percent-encoded, so that they stay data whatever they hold.
std::string ViewGameAddress(const std::string& page, const std::string& moveRecord, bool humanWhite,
                            std::int64_t activeEngine, const std::string& startFen = "", const std::string& end = "");

// An end the players made, as the View page names it: "resigned-w" (White
// resigned), "agreed", "claimed-repetition", "claimed-fifty" (by the
// player), "engine-claimed-repetition", "engine-claimed-fifty",
// "fivefold", "seventy-five", "time-w" (White's flag fell), "time-w-draw"
// (... but Black cannot mate); "" for none.
std::string ViewEnd(const ChessGame& game);
