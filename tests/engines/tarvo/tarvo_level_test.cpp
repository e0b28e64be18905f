// Engine 2 at the ladder's levels: the go command of each level, and the
// adapter searching with it.
#include <gtest/gtest.h>

#include "engines/contracts/level_ladder.h"
#include "engines/tarvo/tarvo_engine.h"
#include "engines/tarvo/tarvo_level.h"
#include "tests/engines/level_window_cases.h"

#include <chrono>
#include <set>

namespace {

TEST(TarvoLevel, TheGoCommandOfALevel) {
  struct Case {
    EngineLevel level;
    const char* command;
  };
  // The fields are depth, seconds and window. A depth decides the command first, then the seconds,
  // and with neither the time is 4. A window alone does not change the command.
  for (const Case& c : {Case{{}, "go movetime 4"}, Case{{5, 0, 0}, "go depth 5"}, Case{{0, 2, 0}, "go movetime 2"},
                        Case{{0, 0, 100}, "go movetime 4"}}) {
    EXPECT_EQ(tarvo::LevelGoCommand(c.level), c.command);
  }
}

TEST(TarvoLevel, TheAdapterSearchesAtEachOfItsLevels) {
  for (const ladder::Level& l : ladder::Levels()) {
    if (l.engine != 2) continue;
    SCOPED_TRACE("level " + std::to_string(l.number));
    // A new engine for each level, so no limit set by an earlier level is left over.
    TarvoEngine engine(99, 0);
    std::int64_t now = 0;
    engine.Fru.console = [](std::string_view) {};
    // Each reading moves the time on by a fixed step, so a timed search ends after a number of
    // readings and not by the speed of the machine.
    engine.Fru.clock = [&now] { return now += 50'000; };
    engine.worker.quickWait = std::chrono::hours(1);  // the computing call waits for its answer
    engine.SetLevel(l.settings);
    engine.MakeMove(12, 28);  // past the list openings: the engine searches
    engine.MakeMove(52, 36);
    std::string answer;
    for (int call = 0; call < 3; ++call) answer = engine.Calculate(false);
    EXPECT_EQ(answer.size(), 4u) << answer;
    const tarvo::search_input_t& input = engine.Fru.search_input;
    // A depth level must really reach its depth and carry no time limit. A timed level carries no
    // depth limit, and its time is the level's seconds or 4 when none are given.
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

// Over many searches, the moves a depth and window choose in a position.
std::set<std::string> Choices(const std::string& fen, const EngineLevel& level, int searches) {
  // One engine serves all the searches. With the evaluation noise off, the reseeded window
  // generator is the intended source of variety.
  tarvo::TarvoChess engine(7, 0);
  engine.console = [](std::string_view) {};
  engine.eval_noise = false;
  std::set<std::string> moves;
  for (int seed = 0; seed < searches; ++seed) {
    engine.window_rnd = tarvo::TarvoRandom(static_cast<std::uint64_t>(seed));
    // Position, level and go are sent again each round, in this order, so that the level is in
    // place when the search starts.
    engine.do_input("position fen " + fen);
    tarvo::ApplyLevel(engine, level);
    engine.do_input(tarvo::LevelGoCommand(level));
    moves.insert(engine.answer);
  }
  return moves;
}

TEST(TarvoLevel, TheWindowNeverChoosesAMoveFartherBelowTheBest) {
  for (const levelcases::OnlyMove& c : levelcases::kOnlyMoves) {
    for (const EngineLevel level : {EngineLevel{3, 0, 300}, EngineLevel{5, 0, 100}}) {
      // Equality with a set of one move means that all 12 seeds gave that move.
      EXPECT_EQ(Choices(c.fen, level, 12), std::set<std::string>{c.move}) << c.what << " at window " << level.window;
    }
  }
}

// Where the best move stands a little more than W above every other (and
// less than 2W, as the engine's own search rates them at that depth), a
// window of W always plays it; twice the window sometimes gives it away,
// so that the position tells W from 2W.
TEST(TarvoLevel, TheWindowPlaysTheBestMoveWhereItLeadsByMoreThanTheWindow) {
  struct Case {
    const levelcases::NearBest& position;
    std::int64_t depth;
    std::int64_t window;  // just below the lead: 102 and 319 centipawns at depth 3
  };
  const Case cases[] = {
      {levelcases::kFreePawn, 3, 85},
      {levelcases::kFreeKnight, 3, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.position.what) + ", window " + std::to_string(c.window));
    EXPECT_EQ(Choices(c.position.fen, {c.depth, 0, c.window}, 40), std::set<std::string>{c.position.move});
    EXPECT_GT(Choices(c.position.fen, {c.depth, 0, 2 * c.window}, 40).size(), 1u) << "twice the window";
  }
}

TEST(TarvoLevel, TheWindowChoosesAmongTheNearBestMoves) {
  const char* middlegame = "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 1";
  // The control: without a window, 6 seeds must agree on one move, so the spread in the next line
  // comes from the window.
  EXPECT_EQ(Choices(middlegame, {4, 0, 0}, 6).size(), 1u) << "no window: one best move";
  EXPECT_GE(Choices(middlegame, {4, 0, 200}, 20).size(), 3u);
}

}  // namespace
