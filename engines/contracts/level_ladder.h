// The ladder of levels over the three engines, from a beginner's first win
// to engine 2 at its own limits: for each level its engine, the settings
// that engine plays it with, and its measured rating. The game and the UCI
// front end both read it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engines/contracts/engine_level.h"

namespace ladder {

using i64 = std::int64_t;

struct Level {
  i64 number = 0;               // 1 .. Levels().size(), weakest first
  i64 engine = 0;               // the game's engine number: 1 ZAZ, 2 Tarvo, 3 Gorvel
  const char* engineName = "";  // the engine's name in brelo_uci: zaz, tarvo, gorvel
  EngineLevel settings;         // all zero: the engine's Full level
  // Elo on the scale of Stockfish's UCI_Elo, with the half-width of its 95 %
  // interval, as tools/levels/measure_levels.py last measured it; 0 before
  // the level has been measured.
  i64 rating = 0;
  i64 ratingError = 0;
};

// Weakest first; numbers run 1..N without gaps.
const std::vector<Level>& Levels();

// The level with this number, the nearest one for a number off the ladder.
const Level& LevelAt(i64 number);

// The number of the engine's Full level (engine 1, 2 or 3); 0 for another
// number.
i64 FullLevel(i64 engine);

// The level whose rating is nearest to elo (the weaker one on a tie).
i64 LevelForElo(i64 elo);

// The ratings the ladder covers, for a UCI_Elo range.
i64 LowestRating();
i64 HighestRating();

// "Level 3, about 1000": the rating rounded to 50, as a player reads it.
std::string LevelLabel(const Level& level);

// The settings in words: "depth 2, window 150", "1 s", or "Full".
std::string SettingsText(const EngineLevel& settings);

}  // namespace ladder
