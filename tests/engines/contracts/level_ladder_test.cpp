// The ladder's shape, its measured ratings and the look-ups the game and
// brelo_uci make in it.
#include "engines/contracts/level_ladder.h"

#include <gtest/gtest.h>

namespace {

using ladder::i64;
using ladder::Levels;

constexpr i64 kZaz = 1, kTarvo = 2, kGorvel = 3;

TEST(LevelLadder, NumbersRunFromOneWithEachEnginesFullLevelOnce) {
  for (std::size_t i = 0; i < Levels().size(); ++i) EXPECT_EQ(Levels()[i].number, static_cast<i64>(i + 1));
  for (const i64 engine : {kZaz, kTarvo, kGorvel}) {
    int full = 0;
    for (const ladder::Level& l : Levels()) full += l.engine == engine && l.settings.Full();
    EXPECT_EQ(full, 1) << "engine " << engine;
  }
  for (const ladder::Level& l : Levels()) {
    const std::string name = l.engineName;
    EXPECT_EQ(name, l.engine == kZaz ? "zaz" : l.engine == kTarvo ? "tarvo" : "gorvel") << l.number;
  }
}

// From a beginner's first win to engine 2 at its own limits, with levels
// below engine 1's own and between the engines' own.
TEST(LevelLadder, ClimbsFromBelowEngineOnesFullToEngineTwosFull) {
  const i64 zaz = ladder::FullLevel(kZaz), gorvel = ladder::FullLevel(kGorvel), tarvo = ladder::FullLevel(kTarvo);
  EXPECT_GE(zaz, 4) << "at least three levels below engine 1's Full level";
  EXPECT_GT(gorvel, zaz + 1);
  EXPECT_GT(tarvo, gorvel + 1);
  EXPECT_EQ(tarvo, static_cast<i64>(Levels().size())) << "engine 2's Full level is the top";
  for (const ladder::Level& l : Levels()) {
    if (l.settings.Full()) continue;
    EXPECT_GE(l.settings.depth, 0);
    EXPECT_GE(l.settings.window, 0);
    // A level below an engine's own limits never searches more deeply or longer.
    EXPECT_LE(l.settings.depth, l.engine == kZaz ? 4 : l.engine == kGorvel ? 3 : 63) << l.number;
    EXPECT_LE(l.settings.seconds, 4) << l.number;
  }
}

// A level beats the one below in their own games; on the ratings' scale,
// which all games set, two neighbours may come out level within their
// intervals, but never one clearly below the other.
TEST(LevelLadder, EveryLevelIsMeasuredAndNoneRatesClearlyBelowTheOneUnderIt) {
  for (const ladder::Level& l : Levels()) {
    EXPECT_GT(l.rating, 0) << "level " << l.number << " has no measured rating";
    EXPECT_GT(l.ratingError, 0) << "level " << l.number;
    if (l.number > 1) {
      EXPECT_GT(l.rating + l.ratingError, ladder::LevelAt(l.number - 1).rating) << "level " << l.number;
    }
  }
  EXPECT_LT(ladder::LevelAt(ladder::FullLevel(kZaz)).rating, ladder::LevelAt(ladder::FullLevel(kGorvel)).rating);
  EXPECT_LT(ladder::LevelAt(ladder::FullLevel(kGorvel)).rating, ladder::LevelAt(ladder::FullLevel(kTarvo)).rating);
  EXPECT_EQ(ladder::LowestRating(), Levels().front().rating);
  EXPECT_EQ(ladder::HighestRating(), Levels().back().rating);
}

TEST(LevelLadder, LookUps) {
  const i64 top = static_cast<i64>(Levels().size());
  EXPECT_EQ(ladder::LevelAt(0).number, 1);
  EXPECT_EQ(ladder::LevelAt(top + 5).number, top);
  EXPECT_EQ(ladder::FullLevel(4), 0);
  for (const ladder::Level& l : Levels()) {
    EXPECT_EQ(ladder::LevelForElo(l.rating), l.number);
    EXPECT_EQ(ladder::FullLevel(l.engine) == l.number, l.settings.Full());
  }
  EXPECT_EQ(ladder::LevelForElo(0), 1);
  EXPECT_EQ(ladder::LevelForElo(99999), top);
  if (top >= 2) {
    // Between two levels the nearer one; halfway the weaker.
    const ladder::Level& a = Levels()[0];
    const ladder::Level& b = Levels()[1];
    EXPECT_EQ(ladder::LevelForElo((a.rating + b.rating) / 2 - 1), 1);
    EXPECT_EQ(ladder::LevelForElo((a.rating + b.rating + 1) / 2 + 1), 2);
  }
}

TEST(LevelLadder, LabelsRoundTheRatingToFifty) {
  struct Case {
    i64 rating;
    const char* label;
  };
  for (const Case& c : {Case{1012, "Level 3, about 1000"}, Case{1025, "Level 3, about 1050"},
                        Case{1074, "Level 3, about 1050"}, Case{980, "Level 3, about 1000"}}) {
    ladder::Level l;
    l.number = 3;
    l.rating = c.rating;
    EXPECT_EQ(ladder::LevelLabel(l), c.label);
  }
}

TEST(LevelLadder, SettingsInWords) {
  struct Case {
    EngineLevel settings;
    const char* text;
  };
  for (const Case& c : {Case{{}, "Full"}, Case{{2, 0, 150}, "depth 2, window 150"}, Case{{0, 1, 0}, "1 s"},
                        Case{{3, 0, 0}, "depth 3"}, Case{{0, 0, 40}, "window 40"}}) {
    EXPECT_EQ(ladder::SettingsText(c.settings), c.text);
  }
}

}  // namespace
