// Engine 3 at the ladder's levels: each level's depth, the Full level left
// as the game's, and the root window's bounds.
#include <chrono>
#include <set>

#include "engines/contracts/level_ladder.h"
#include "engines/gorvel/gorvel_engine.h"
#include "engines/gorvel/gorvel_level.h"
#include "tests/engines/gorvel/controlled_gorvel.h"
#include "tests/engines/level_window_cases.h"

namespace gorveltest {
namespace {

// Runs the search at the ladder's settings and checks its depth, its thinking time and the root
// window, which lets a level choose among moves near the best. The fixture applies a level,
// searches and takes the first move of the answer; repeating that with different seeds collects
// the moves a level can choose. The Full level is compared with an untouched engine, and the last
// test sets levels through the outer engine's own calls.
constexpr const char* kMiddlegame = "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 1";

class Level : public ControlledGorvel {
 protected:
  // The first move of the search's answer.
  std::string Search(const EngineLevel& level) {
    gorvel::ApplyLevel(e.searchMove, level);
    e.searchMove.FindBestMove();
    // Four characters cover the from and to squares, as in e2e4; a promotion letter would be cut
    // off.
    return e.searchMove.results.pvText.substr(0, 4);
  }

  // Over many searches, the moves a level chooses in a position.
  std::set<std::string> Choices(const std::string& fen, const EngineLevel& level, int searches) {
    std::set<std::string> moves;
    for (int seed = 0; seed < searches; ++seed) {
      Load(fen);
      // Seeds run from 0 upwards, so the choices vary between searches but repeat from one test
      // run to the next.
      e.searchMove.windowRnd.Reseed(static_cast<std::uint64_t>(seed));
      moves.insert(Search(level));
    }
    return moves;
  }
};

TEST_F(Level, EachLevelSearchesToItsDepth) {
  for (const ladder::Level& l : ladder::Levels()) {
    if (l.engine != 3) continue;
    SCOPED_TRACE("level " + std::to_string(l.number));
    Load(kMiddlegame);
    Search(l.settings);
    const gorvel::SearchMove& s = e.searchMove;
    // A setting of 0 keeps the engine's own value: depth 3 here, 4 seconds below.
    const long long depth = l.settings.depth > 0 ? l.settings.depth : 3;
    EXPECT_EQ(s.depthReached, depth);
    EXPECT_EQ(s.maxQDepth, depth) << "the quiescence depth is the same setting";
    EXPECT_EQ(s.thinkSeconds, l.settings.seconds > 0 ? l.settings.seconds : 4);
    EXPECT_EQ(s.rootWindow, l.settings.window);
  }
}

TEST_F(Level, TheFullLevelSearchesExactlyAsTheGame) {
  // Two engines alike, as the game builds them; the second at the Full level.
  Load(kMiddlegame);
  e.searchMove.FindBestMove();
  gorvel::Engine full([](const std::string&) {});
  long long fullNow = 0;
  // The clock advances by one per reading, so the time this search sees does not depend on the
  // machine's speed.
  full.searchMove.clock = [&fullNow] { return fullNow += 1; };
  full.rnd.source = [this](int range) { return noiseDraw % range; };
  ASSERT_EQ(full.board.FEN_To_Board(kMiddlegame), "");
  const gorvel::GorvelRandom windowBefore = full.searchMove.windowRnd;
  gorvel::ApplyLevel(full.searchMove, EngineLevel{});
  full.searchMove.FindBestMove();
  EXPECT_EQ(full.searchMove.results.pvText, e.searchMove.results.pvText);
  EXPECT_EQ(full.searchMove.nodes + full.searchMove.qNodes, e.searchMove.nodes + e.searchMove.qNodes);
  // The draws are made on copies. Had the search used the generator, its next number out of a
  // million would almost surely differ from that of the copy taken before.
  gorvel::GorvelRandom after = full.searchMove.windowRnd;
  gorvel::GorvelRandom untouched = windowBefore;
  EXPECT_EQ(after.Next(1000000), untouched.Next(1000000)) << "the Full level draws nothing";
}

TEST_F(Level, TheWindowNeverChoosesAMoveFartherBelowTheBest) {
  for (const levelcases::OnlyMove& c : levelcases::kOnlyMoves) {
    // The values are depth, seconds and window.
    for (const EngineLevel level : {EngineLevel{2, 0, 300}, EngineLevel{3, 0, 150}}) {
      EXPECT_EQ(Choices(c.fen, level, 20), std::set<std::string>{c.move}) << c.what << " at window " << level.window;
    }
  }
}

// Where the best move stands a little more than W above every other (and
// less than 2W, as the engine's own search rates them at that depth), a
// window of W always plays it; twice the window sometimes gives it away,
// so that the position tells W from 2W.
TEST_F(Level, TheWindowPlaysTheBestMoveWhereItLeadsByMoreThanTheWindow) {
  struct Case {
    const levelcases::NearBest& position;
    long long depth;
    long long window;  // just below the lead: 100 and 342 centipawns at depth 3
  };
  const Case cases[] = {
      {levelcases::kFreePawn, 3, 90},
      {levelcases::kFreeKnight, 3, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.position.what) + ", window " + std::to_string(c.window));
    EXPECT_EQ(Choices(c.position.fen, {c.depth, 0, c.window}, 40), std::set<std::string>{c.position.move});
    EXPECT_GT(Choices(c.position.fen, {c.depth, 0, 2 * c.window}, 40).size(), 1u) << "twice the window";
  }
}

TEST_F(Level, TheWindowChoosesAmongTheNearBestMoves) {
  EXPECT_EQ(Choices(kMiddlegame, {2, 0, 0}, 10).size(), 1u) << "no window: one best move";
  EXPECT_GE(Choices(kMiddlegame, {2, 0, 300}, 30).size(), 3u);
}

TEST(LevelAdapter, SearchesAtItsLevel) {
  GorvelEngine g([] { return 0; });
  long long now = 0;
  g.ss.clock = [&now] { return now += 1; };
  g.engine.SetLog([](const std::string&) {});
  g.worker.quickWait = std::chrono::hours(1);  // the computing call waits for its answer
  // Squares count from a1 = 0, so 8 to 16 is a2a3 and 48 to 40 is a7a6.
  g.MakeMove(8, 16);                           // 1.a3 a6, out of the book
  g.MakeMove(48, 40);
  g.SetLevel({2, 0, 0});
  for (int call = 0; call < 3; ++call) g.Calculate(false);
  EXPECT_EQ(g.ss.depthReached, 2);
  // Going back to the default level must restore depth 3, so the earlier depth of 2 may not stick.
  g.SetLevel(EngineLevel{});
  for (int call = 0; call < 3; ++call) g.Calculate(false);
  EXPECT_EQ(g.ss.depthReached, 3);
}

}  // namespace
}  // namespace gorveltest
