// Engine 2 at the ladder's levels: the go command of each level, and the
// adapter searching with it.
#include <gtest/gtest.h>

#include "engines/contracts/level_ladder.h"
#include "engines/tarvo/tarvo_engine.h"
#include "engines/tarvo/tarvo_level.h"

namespace {

TEST(TarvoLevel, TheGoCommandOfALevel) {
  struct Case {
    EngineLevel level;
    const char* command;
  };
  for (const Case& c : {Case{{}, "go movetime 4"}, Case{{5, 0, 0}, "go depth 5"}, Case{{0, 2, 0}, "go movetime 2"},
                        Case{{0, 0, 100}, "go movetime 4"}}) {
    EXPECT_EQ(tarvo::LevelGoCommand(c.level), c.command);
  }
}

TEST(TarvoLevel, TheAdapterSearchesAtEachOfItsLevels) {
  for (const ladder::Level& l : ladder::Levels()) {
    if (l.engine != 2) continue;
    SCOPED_TRACE("level " + std::to_string(l.number));
    TarvoEngine engine(99, 0);
    std::int64_t now = 0;
    engine.Fru.console = [](std::string_view) {};
    engine.Fru.clock = [&now] { return now += 50'000; };
    engine.SetLevel(l.settings);
    engine.MakeMove(12, 28);  // past the list openings: the engine searches
    engine.MakeMove(52, 36);
    std::string answer;
    for (int call = 0; call < 3; ++call) answer = engine.Calculate(false);
    EXPECT_EQ(answer.size(), 4u) << answer;
    const tarvo::search_input_t& input = engine.Fru.search_input;
    if (l.settings.depth > 0) {
      EXPECT_TRUE(input.depth_is_limited);
      EXPECT_EQ(input.depth_limit, l.settings.depth);
      EXPECT_FALSE(input.time_is_limited);
      EXPECT_EQ(engine.Fru.search_best.depth, l.settings.depth);
    } else {
      EXPECT_FALSE(input.depth_is_limited);
      EXPECT_TRUE(input.time_is_limited);
      EXPECT_EQ(input.time_limit_1, l.settings.seconds > 0 ? l.settings.seconds : 4);
    }
  }
}

}  // namespace
