// The ladder in front of brelo_uci's engines: its options, each level's
// plain go, UCI_Elo, and the game carried over when the level's engine
// changes.
#include "uci/ladder_facade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engines/contracts/level_ladder.h"
#include "tests/uci/session_driver.h"
#include "uci/engine_registry.h"

namespace {

// Eight half-moves, so White is to move, and with the knight and bishop gone from f1 and g1 White
// may castle; a later test plays e1g1 from here.
constexpr const char* kGame = "position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 d2d3 f8c5";

// Each engine's bench depth tells which engine stands behind the session.
uci::i64 BenchDepthOf(const std::string& engine) { return engine == "zaz" ? 7 : engine == "tarvo" ? 8 : 5; }

// Keeps one laddered engine and one session for a whole test, so options and positions carry over
// from one Run to the next. TEST_F passes no argument, so these tests start with zaz as the home
// engine.
class Ladder : public ::testing::Test {
 protected:
  explicit Ladder(const std::string& home = "zaz") {
    std::string error;
    engine_ = uci::WithLevels(home, uci::MakeEngine(home, error));
    driver_ = std::make_unique<uci_test::SessionDriver>(*engine_);
  }
  // The driver was built on *engine_, so it must go first. The order of the two members below
  // gives the same result and should stay as it is.
  ~Ladder() override { driver_.reset(); }

  std::vector<std::string> Run(const std::vector<std::string>& commands) { return driver_->Run(commands); }
  uci::i64 BenchDepth() { return driver_->Engine().BenchDepth(); }
  // Collects the legal moves of the current position from perft at depth 1, where each root move
  // counts one leaf: "e2e4: 1" loses its last three characters and leaves "e2e4". A line starting
  // with Nodes is skipped, since a total would end in ": 1" too when only one move is legal.
  std::set<std::string> Legal() {
    std::set<std::string> moves;
    for (const std::string& l : Run({"go perft 1"})) {
      if (l.size() >= 7 && l.compare(l.size() - 3, 3, ": 1") == 0 && l.rfind("Nodes", 0) != 0)
        moves.insert(l.substr(0, l.size() - 3));
    }
    return moves;
  }
  // Joins the error lines of a run, so "" means that every command in it was accepted, and a
  // failed comparison shows the messages.
  static std::string Errors(const std::vector<std::string>& lines) {
    std::string errors;
    for (const std::string& l : lines) {
      if (l.rfind("info string error", 0) == 0) errors += l + "\n";
    }
    return errors;
  }

  std::unique_ptr<uci::EngineFacade> engine_;
  std::unique_ptr<uci_test::SessionDriver> driver_;
};

TEST(LadderOptions, CoverTheLadderAndStartAtTheHomeEnginesFullLevel) {
  const std::string levels = std::to_string(ladder::Levels().size());
  const std::string elo =
      " min " + std::to_string(ladder::LowestRating()) + " max " + std::to_string(ladder::HighestRating());
  for (const char* home : {"zaz", "tarvo", "gorvel"}) {
    SCOPED_TRACE(home);
    std::string error;
    auto engine = uci::WithLevels(home, uci::MakeEngine(home, error));
    uci_test::SessionDriver driver(*engine);
    const auto out = driver.Run({"uci"});
    // Matches whole lines, so a wrong default, minimum or maximum fails as surely as a missing
    // option.
    const auto has = [&](const std::string& line) { return std::find(out.begin(), out.end(), line) != out.end(); };
    uci::i64 full = 0;
    for (const ladder::Level& l : ladder::Levels()) {
      // Should the home engine have several full levels, the last one counts.
      if (l.engineName == std::string(home) && l.settings.Full()) full = l.number;
    }
    EXPECT_TRUE(has("option name Level type spin default " + std::to_string(full) + " min 1 max " + levels));
    EXPECT_TRUE(has("option name UCI_LimitStrength type check default false"));
    EXPECT_TRUE(has("option name UCI_Elo type spin default " + std::to_string(ladder::LevelAt(full).rating) + elo));
    std::string rawError;
    // The same engine made without the ladder tells which options must still be offered. The "
    // type " after the name keeps a longer name with the same beginning from matching.
    for (const uci::OptionSpec& o : uci::MakeEngine(home, rawError)->Options()) {
      EXPECT_TRUE(
          std::any_of(out.begin(), out.end(),
                      [&](const std::string& l) { return l.rfind("option name " + o.name + " type ", 0) == 0; }))
          << "the engine's own option " << o.name;
    }
    EXPECT_EQ(driver.Engine().BenchDepth(), BenchDepthOf(home));
  }
}

TEST_F(Ladder, EachLevelsPlainGoAnswersALegalMoveAtItsDepth) {
  for (const ladder::Level& l : ladder::Levels()) {
    SCOPED_TRACE("level " + std::to_string(l.number));
    EXPECT_EQ(Errors(Run({"setoption name Level value " + std::to_string(l.number), kGame})), "");
    EXPECT_EQ(BenchDepth(), BenchDepthOf(l.engineName)) << "the level's engine answers";
    // Asked of the level's own engine before the search, in the position that go will search.
    const std::set<std::string> legal = Legal();
    const auto out = Run({"go"});
    ASSERT_FALSE(out.empty());
    // Takes all that follows the first space: "bestmove e1g1" gives "e1g1". Further words on that
    // line would match no legal move.
    const std::string best = out.back().substr(out.back().find(' ') + 1);
    EXPECT_TRUE(legal.count(best)) << out.back();
    // Levels with depth 0 have no depth to compare, so only their move is checked.
    if (l.settings.depth > 0) {
      uci::i64 deepest = 0;
      for (const std::string& line : out) {
        // "info depth " is 11 characters long, and stoll stops at the first character that is no
        // digit, so "info depth 6 score" gives 6.
        if (line.rfind("info depth ", 0) == 0) deepest = std::max<uci::i64>(deepest, std::stoll(line.substr(11)));
      }
      // The engine's own 4 s may end the deepest levels' search first on a
      // slow or busy machine; the shallow ones always get there.
      if (l.settings.depth <= 6) {
        EXPECT_EQ(deepest, l.settings.depth);
      } else {
        // A level of depth 9, for example, may stop anywhere from 6 to 9, but never go deeper.
        EXPECT_LE(deepest, l.settings.depth);
        EXPECT_GE(deepest, 6);
      }
    }
  }
}

TEST_F(Ladder, UciEloChoosesTheNearestLevelWhileStrengthIsLimited) {
  // The ladder runs from weakest to strongest. A change of level shows here only through the
  // engine's bench depth, so the test relies on the two ends having different engines.
  const ladder::Level& top = ladder::Levels().back();
  const ladder::Level& bottom = ladder::Levels().front();
  EXPECT_EQ(Errors(Run({"setoption name UCI_Elo value " + std::to_string(top.rating)})), "");
  EXPECT_EQ(BenchDepth(), BenchDepthOf("zaz")) << "without UCI_LimitStrength the Level option rules";
  // The rating set earlier was kept while it had no effect, and switching the limit on applies it
  // without sending it again.
  Run({"setoption name UCI_LimitStrength value true"});
  EXPECT_EQ(BenchDepth(), BenchDepthOf(top.engineName));
  Run({"setoption name UCI_Elo value " + std::to_string(bottom.rating)});
  EXPECT_EQ(BenchDepth(), BenchDepthOf(bottom.engineName));
  Run({"setoption name Level value " + std::to_string(top.number)});
  EXPECT_EQ(BenchDepth(), BenchDepthOf(bottom.engineName)) << "UCI_Elo rules while strength is limited";
  // Likewise the Level value sent under the limit was stored, and takes over once the limit is
  // off.
  Run({"setoption name UCI_LimitStrength value false"});
  EXPECT_EQ(BenchDepth(), BenchDepthOf(top.engineName));
}

TEST_F(Ladder, TheGameGoesOverToTheEngineOfANewLevel) {
  Run({kGame});
  // The position as the home engine holds it, which each level must report unchanged after the
  // switch, with no position command sent again.
  const std::string fen = driver_->Fen();
  for (const ladder::Level& l : ladder::Levels()) {
    Run({"setoption name Level value " + std::to_string(l.number)});
    EXPECT_EQ(driver_->Fen(), fen) << "level " << l.number;
  }
  // Back to an engine that has played before, after the game moved on.
  Run({"setoption name Level value 1", kGame + std::string(" e1g1"), "ucinewgame", "position startpos moves g1f3"});
  // Level 1's engine has now castled, begun a new game and played g1f3. An engine still holding
  // the game from the loop above would give another FEN.
  const std::string later = driver_->Fen();
  Run({"setoption name Level value " + std::to_string(ladder::FullLevel(2))});
  EXPECT_EQ(driver_->Fen(), later);
}

TEST_F(Ladder, BadValuesAreRefusedAndChangeNothing) {
  // The first number past the end of the ladder, not its top level.
  const std::string top = std::to_string(ladder::Levels().size() + 1);
  // Covers one step outside each end of both ranges, a word for a number, a value left out, and a
  // check option given something other than true or false.
  for (const std::string& command : std::vector<std::string>{
           "setoption name Level value 0", "setoption name Level value " + top, "setoption name Level value two",
           "setoption name Level value", "setoption name UCI_LimitStrength value yes",
           "setoption name UCI_Elo value " + std::to_string(ladder::LowestRating() - 1),
           "setoption name UCI_Elo value " + std::to_string(ladder::HighestRating() + 1)}) {
    EXPECT_NE(Errors(Run({command})), "") << command;
    EXPECT_EQ(BenchDepth(), BenchDepthOf("zaz")) << command;
  }
  EXPECT_EQ(Errors(Run({"setoption name level value 2"})), "") << "names are not case-sensitive";
  EXPECT_NE(Errors(Run({"setoption name NoSuchOption value 1"})), "") << "other names go to the engine";
  EXPECT_EQ(Errors(Run({"setoption name OwnBook value true"})), "");
}

}  // namespace
