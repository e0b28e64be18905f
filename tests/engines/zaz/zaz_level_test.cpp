// ZAZ at the ladder's levels: each level's depth, time and window, the
// window's bounds, and the lowest level still winning K+Q v K.
#include <chrono>
#include <set>

#include "engines/contracts/level_ladder.h"
#include "engines/zaz/zaz_engine.h"
#include "engines/zaz/zaz_level.h"
#include "tests/engines/zaz/controlled_zaz.h"
#include "tests/engines/level_window_cases.h"

namespace zazeval {
namespace {

// Applies the ladder's levels to the engine and observes the searches that follow: iterations,
// node counts, the moves chosen and whole games. The Level fixture counts iterations, and Window
// builds on it to collect the moves chosen over many seeds. A test sets the position, applies a
// level and then calls FindMove, which returns a move without playing it. The last test takes the
// same settings through ZazEngine instead. This middlegame position serves the tests that need
// several reasonable moves.
constexpr const char* kMiddlegame = "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 1";

// Keeps the ladder entries with engine number 1, in ladder order.
std::vector<ladder::Level> ZazLevels() {
  std::vector<ladder::Level> levels;
  for (const ladder::Level& l : ladder::Levels()) {
    if (l.engine == 1) levels.push_back(l);
  }
  return levels;
}

// Relies on the ladder listing its lowest level first. The mating test also asserts that this
// entry has engine number 1 before using it.
const ladder::Level& Lowest() { return ladder::Levels().front(); }

class Level : public ControlledZaz {
 protected:
  // The iterations one search completes.
  i64 Iterations() {
    i64 last = 0;
    // Each report overwrites the last, so the result is the number of the final iteration
    // reported.
    z.onIteration = [&] { last = z.iteration; };
    z.FindMove();
    // The callback holds a reference to a local variable and must be removed before this method
    // returns.
    z.onIteration = nullptr;
    return last;
  }
};

TEST_F(Level, EachLevelSearchesToItsDepthUnderTheGamesPlyLimit) {
  for (const ladder::Level& l : ZazLevels()) {
    SCOPED_TRACE("level " + std::to_string(l.number));
    Fen(kMiddlegame);
    zaz::ApplyLevel(z, l.settings);
    EXPECT_EQ(z.searchDepthLimit, 0) << "the engine's own ply limit holds";
    EXPECT_EQ(z.timeLimitMs, l.settings.seconds * 1000) << "0: the engine's own time limit";
    // The integer division truncates: a window of 30 becomes 7680 / 100 = 76, and 0 stays 0.
    EXPECT_EQ(z.rootWindow, l.settings.window * 256 / 100);
    // A depth of 0 sets no limit of its own, and the search then ends after its fourth iteration.
    EXPECT_EQ(Iterations(), l.settings.depth > 0 ? l.settings.depth : 4);
    EXPECT_EQ(z.plyLimit, zaz::ZAZ::depthLimit) << "captures are still searched to the game's fourth ply";
  }
}

TEST_F(Level, TheFullLevelSearchesExactlyAsTheGame) {
  Fen(kMiddlegame);
  const std::string gameMove = z.FindMove();
  const i64 gameNodes = z.nodeCount;
  const zaz::ZazRandom windowBefore = z.windowRnd;
  zaz::ApplyLevel(z, EngineLevel{});
  EXPECT_EQ(z.FindMove(), gameMove);
  EXPECT_EQ(z.nodeCount, gameNodes);
  // Both generators are copies, so drawing from them leaves the engine's own untouched. Equal next
  // values from a range of a million indicate that the search did not advance the state.
  zaz::ZazRandom windowAfter = z.windowRnd;
  zaz::ZazRandom untouched = windowBefore;
  EXPECT_EQ(windowAfter.Next(1000000), untouched.Next(1000000)) << "the Full level draws nothing";
}

// Over many searches, the moves the lowest level chooses in a position.
class Window : public Level {
 protected:
  std::set<std::string> Choices(const std::string& fen, const EngineLevel& level, int searches) {
    std::set<std::string> moves;
    // Position, seed and level are set anew for each search, so a run is repeatable and only the
    // seed differs between searches. The set keeps each distinct move once.
    for (int seed = 0; seed < searches; ++seed) {
      Fen(fen);
      z.windowRnd.Reseed(static_cast<std::uint64_t>(seed));
      zaz::ApplyLevel(z, level);
      moves.insert(z.FindMove());
    }
    return moves;
  }
};

TEST_F(Window, NeverChoosesAMoveFartherBelowTheBestThanTheWindow) {
  for (const levelcases::OnlyMove& c : levelcases::kOnlyMoves) {
    for (const ladder::Level& l : ZazLevels()) {
      // Comparing whole sets means that a single different move in any of the 20 searches fails
      // the case.
      EXPECT_EQ(Choices(c.fen, l.settings, 20), std::set<std::string>{c.move}) << c.what << " at level " << l.number;
    }
  }
}

// Where the best move stands a little more than W above every other (and
// less than 2W, as the engine's own search rates them at that depth), a
// window of W always plays it; twice the window sometimes gives it away,
// so that the position tells W from 2W.
TEST_F(Window, PlaysTheBestMoveWhereItLeadsByMoreThanTheWindow) {
  struct Case {
    const levelcases::NearBest& position;
    i64 depth;
    i64 window;  // just below the lead: 106 and 295 centipawns at depth 2
  };
  const Case cases[] = {
      {levelcases::kFreePawn, 2, 90},
      {levelcases::kFreeKnight, 2, 280},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.position.what) + ", window " + std::to_string(c.window));
    EXPECT_EQ(Choices(c.position.fen, {c.depth, 0, c.window}, 40), std::set<std::string>{c.position.move});
    EXPECT_GT(Choices(c.position.fen, {c.depth, 0, 2 * c.window}, 40).size(), 1u) << "twice the window";
  }
}

TEST_F(Window, ChoosesAmongTheNearBestMovesWhereTheBestStandsNoHigher) {
  // The depth is the lowest level's own, so the variety expected below comes from the window and
  // not from a shallower search.
  EXPECT_EQ(Choices(kMiddlegame, {Lowest().settings.depth, 0, 0}, 10).size(), 1u) << "no window: one best move";
  EXPECT_GE(Choices(kMiddlegame, Lowest().settings, 30).size(), 3u) << "the lowest level's window";
}

// The lowest level against the engine's own best defence, from starts where
// the lone king stands in the middle, on an edge, and away from the queen.
TEST_F(Level, TheLowestLevelMatesWithKingAndQueenAgainstAKing) {
  ASSERT_EQ(Lowest().engine, 1);
  for (const char* fen :
       {"8/8/8/3k4/8/8/8/Q3K3 w - - 0 1", "4k3/8/8/8/8/8/8/Q3K3 w - - 0 1", "8/8/8/8/3k4/8/1K6/7Q w - - 0 1",
        "Q7/8/8/8/8/8/5k2/2K5 w - - 0 1", "7k/8/8/8/8/8/8/K6Q b - - 0 1"}) {
    SCOPED_TRACE(fen);
    Fen(fen);
    // The queen's owner is found once, before play starts. Indices up to 119 include squares off
    // the board, so OnBoard is asked before the piece is read.
    i64 queenSide = -1;
    for (i64 sq = 0; sq < 120; ++sq) {
      if (zaz::OnBoard(sq) && z.board[U(sq)].piece == zaz::QUEEN) queenSide = z.board[U(sq)].color;
    }
    bool mated = false;
    for (int ply = 0; ply < 100 && !mated; ++ply) {
      // One engine plays both sides, so the level has to be applied again before every search. The
      // lone king defends at the full level.
      zaz::ApplyLevel(z, z.player == queenSide ? Lowest().settings : EngineLevel{});
      const std::string move = z.FindMove();
      ASSERT_FALSE(move.empty()) << "no move in " << z.GetFen();
      ASSERT_NE(z.DoMoveByStr(move), "") << move;
      const std::string comment = z.Comment();
      // Stalemate fails at once, because it would throw away the win the lowest level has to
      // prove.
      ASSERT_EQ(comment.find("StaleMate!"), std::string::npos) << z.GetFen();
      mated = comment.find("CheckMate!") != std::string::npos;
    }
    EXPECT_TRUE(mated) << "no mate in 50 moves: " << z.GetFen();
  }
}

TEST(LevelEngineTurn, TheAdapterSearchesAtItsLevel) {
  // The random source is shared by all engines, so it is reset at the end of the test.
  ZAZ::rnd.source = [](i64) { return i64{0}; };
  ZazEngine engine;
  // On a frozen clock no time passes, so the depth decides where the search ends.
  engine.zaz.clock = [] { return i64{0}; };
  engine.zaz.output = [](const std::string&) {};
  // The computing call waits for its answer; the search's core comes back with it.
  engine.worker.quickWait = std::chrono::hours(1);
  engine.MakeMove(8, 16);  // 1.a3, out of the library
  engine.SetLevel({2, 0, 0});
  for (int call = 0; call < 3; ++call) engine.Calculate(true);
  EXPECT_EQ(engine.zaz.iteration, 2);
  // Going back to default settings must lift the limit of 2 and give the usual four iterations
  // again.
  engine.SetLevel(EngineLevel{});
  for (int call = 0; call < 3; ++call) engine.Calculate(true);
  EXPECT_EQ(engine.zaz.iteration, 4);
  ZAZ::rnd.source = nullptr;
}

}  // namespace
}  // namespace zazeval
