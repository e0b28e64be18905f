// The View page's address for the game being played.
#pragma once

#include <cstdint>
#include <string>

#include "app/chess_game.h"

// Who plays the game as the View page names them: two players at one
// board, or the human against the engine; the names as typed ("" for the
// page's own: "White" and "Black" between two players, "You" against an
// engine, whose side is always named by the engine).
struct ViewPlayers {
  bool two = false;
  std::string white, black;
};

// `page` is the page's address up to and with "?m=" (the bundled page's or
// the configured one); then come the move record (engine 1's, "e2e4_e7e5_"),
// "&you=w" or "&you=b" for the human's side, and "&engine=" with the
// engine's name in the controller's numbering (1 zaz, 2 tarvo, 3 gorvel;
// left out for any other number); between two players "&players=two"
// instead of both. "&white=" and "&black=" give the typed names of the
// sides a human plays, "&fen=" the start of a game from a set-up position
// (each left out when ""), then "&end=" and `end` when the players ended
// the game (ViewEnd). The record, the names and the FEN are
// percent-encoded, so that they stay data whatever they hold.
std::string ViewGameAddress(const std::string& page, const std::string& moveRecord, bool humanWhite,
                            std::int64_t activeEngine, const std::string& startFen = "",
                            const ViewPlayers& players = {}, const std::string& end = "");

// An end the players made, as the View page names it: "resigned-w" (White
// resigned), "agreed", "claimed-repetition", "claimed-fifty" (by the
// player), "engine-claimed-repetition", "engine-claimed-fifty",
// "fivefold", "seventy-five", "time-w" (White's flag fell), "time-w-draw"
// (... but Black cannot mate); "" for none.
std::string ViewEnd(const ChessGame& game);
