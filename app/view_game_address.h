// The View page's address for the game being played.
#pragma once

#include <cstdint>
#include <string>

// `page` is the page's address up to and with "?m=" (the bundled page's or
// the configured one); then come the move record (engine 1's, "e2e4_e7e5_"),
// "&you=w" or "&you=b" for the human's side, and "&engine=" with the
// engine's name in the controller's numbering (1 zaz, 2 tarvo, 3 gorvel;
// left out for any other number), and "&fen=" with the start of a game from
// a set-up position (left out when `startFen` is ""). The record and the FEN
// are percent-encoded, so that they stay data whatever they hold.
std::string ViewGameAddress(const std::string& page, const std::string& moveRecord, bool humanWhite,
                            std::int64_t activeEngine, const std::string& startFen = "");
