// The clocks of a timed game: their arithmetic on a scripted time, what the
// panel shows, and the controller's turns, pauses, hurry and flag.
#include "app/chess_clock.h"

#include <gtest/gtest.h>

#include "app/pgn_games.h"
#include "app/rules/mating_material.h"
#include "app/rules/position.h"
#include "engines/zaz/zaz_engine.h"
#include "tests/app/fake_adapters.h"

namespace {

TEST(TimeControl, ReadsMinutesPlusSecondsOrNone) {
  const struct {
    const char* text;
    bool read;
    std::int64_t baseMs, incrementMs;
  } cases[] = {
      {"5+3", true, 300000, 3000}, {"1+0", true, 60000, 0}, {"none", true, 0, 0},  {"-", true, 0, 0},
      {"0+5", false, 0, 0},        {"5", false, 0, 0},      {"5+x", false, 0, 0},  {"601+0", false, 0, 0},
      {"+3", false, 0, 0},         {"5+601", false, 0, 0},  {"-5+3", false, 0, 0}, {"", false, 0, 0},
  };
  for (const auto& c : cases) {
    const std::optional<TimeControl> control = TimeControl::Read(c.text);
    ASSERT_EQ(control.has_value(), c.read) << c.text;
    if (control) {
      EXPECT_EQ(*control, (TimeControl{c.baseMs, c.incrementMs})) << c.text;
    }
  }
  EXPECT_EQ((TimeControl{300000, 5000}).PgnText(), "300+5");
  EXPECT_EQ(TimeControl{}.PgnText(), "-");
  EXPECT_EQ((TimeControl{180000, 2000}).Text(), "3+2");
}

TEST(ChessClock, RunsForTheSideToMoveAndAddsTheIncrementAfterItsMove) {
  ChessClock clock;
  clock.Reset({60000, 2000});
  EXPECT_EQ(clock.running(), -1);
  clock.Start(0, 1000);
  EXPECT_EQ(clock.Left(0, 11000), 50000);
  EXPECT_EQ(clock.Left(1, 11000), 60000) << "only the side to move loses time";
  clock.MoveMade(11000);
  EXPECT_EQ(clock.Left(0, 99000), 52000) << "stopped, with the increment";
  clock.Start(1, 12000);
  clock.Halt(13000);
  EXPECT_EQ(clock.Left(1, 50000), 59000) << "halted: no increment";
  clock.Start(1, 20000);
  EXPECT_FALSE(clock.Flagged(78999));
  EXPECT_TRUE(clock.Flagged(79000));
  EXPECT_EQ(clock.Left(1, 90000), 0) << "never below nothing";
}

TEST(ClockText, MinutesAndSecondsAndTenthsUnderTen) {
  EXPECT_EQ(ClockText(293000), "4:53");
  EXPECT_EQ(ClockText(10000), "0:10");
  EXPECT_EQ(ClockText(9400), "9.4");
  EXPECT_EQ(ClockText(3725000), "1:02:05");
  EXPECT_EQ(ClockText(-5), "0.0");
}

TEST(MatingMaterial, WhoCouldStillMate) {
  const struct {
    const char* fen;
    bool white, can;
  } cases[] = {
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", true, false},      // bare kings
      {"4k3/8/8/8/8/8/8/3NK3 w - - 0 1", true, false},     // a lone knight against a bare king
      {"4k3/4p3/8/8/8/8/8/3NK3 w - - 0 1", true, true},    // ... against more than a king
      {"4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", true, false},    // a lone bishop
      {"4k3/8/8/8/8/8/8/2B1KB2 w - - 0 1", true, true},    // bishops on both colours
      {"4k3/8/8/8/8/8/1B6/2B1K3 w - - 0 1", true, false},  // both on dark squares, a bare king
      {"4k3/8/8/8/8/8/8/1NN1K3 w - - 0 1", true, true},    // two knights (a helpmate)
      {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", true, true},     // a pawn
      {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", false, false},   // Black's bare king
      {"3qk3/8/8/8/8/8/8/4K3 w - - 0 1", false, true},     // a queen
  };
  for (const auto& c : cases) {
    rules::Position p;
    ASSERT_EQ(rules::Position::FromFen(c.fen, p), "") << c.fen;
    EXPECT_EQ(rules::CanMate(p, c.white), c.can) << c.fen << (c.white ? " white" : " black");
  }
}

// The controller's clocks on a scripted time: the human's runs from the
// end of the pause, not through the animation; the engine's from its
// turn's start, hurried at its share; the flag ends the game.
class ClockedGame : public ::testing::Test {
 protected:
  ClockedGame() {
    auto zaz = std::make_unique<FakeReferee>(log);
    referee = zaz.get();
    game = std::make_unique<PainterHelper>(std::move(zaz), nullptr, nullptr);
    game->clockNow = [this] { return now; };
    for (std::int64_t i = 0; i < 64; ++i) game->saveSqRect(i, {double(i), 0, double(i) + 1, 1});
    game->clocks.choose({60000, 1000});
  }
  void ticks(int n, std::int64_t msEach = 0) {
    for (int i = 0; i < n; ++i) {
      now += msEach;
      game->gameloop();
    }
  }
  int count(const std::string& call) const { return int(std::count(log.calls.begin(), log.calls.end(), call)); }

  CallLog log;
  FakeReferee* referee = nullptr;
  std::unique_ptr<PainterHelper> game;
  std::int64_t now = 0;
};

TEST_F(ClockedGame, TheHumansClockRunsOnItsTurnOnlyAndTheEnginesIsHurriedAtItsShare) {
  const ChessClock& clock = game->chessGame.clock;
  EXPECT_EQ(game->notice.text, "This game is played on a clock of 1+1");
  ticks(1);
  EXPECT_EQ(clock.running(), 0) << "White's turn began";
  now += 5000;
  referee->targets[12] = {28};
  game->verifyTap(12.5, 0.5);
  game->verifyTap(28.5, 0.5);
  EXPECT_EQ(clock.running(), -1) << "the move is made at the tap";
  EXPECT_EQ(clock.Left(0, now), 56000) << "five seconds used, one added";
  ticks(10 + 15, 100);  // the animation and the pause
  EXPECT_EQ(clock.Left(1, now), 60000) << "the pause counts against nobody";
  ticks(1);
  EXPECT_EQ(clock.running(), 1) << "the engine's turn began";
  // Its share: 60 s / 30 + 3/4 of 1 s = 2.75 s, less the 50 ms its frames cost.
  ticks(1, 2600);
  EXPECT_EQ(count("Zaz.Hurry"), 0);
  ticks(1, 100);
  EXPECT_EQ(count("Zaz.Hurry"), 1);
}

// On a clock so low that the engine's share is spent before its search
// has started, the search that then starts is hurried too.
TEST_F(ClockedGame, AShareSpentBeforeTheSearchStartsHurriesTheSearch) {
  ticks(1);
  referee->targets[12] = {28};
  game->verifyTap(12.5, 0.5);
  game->verifyTap(28.5, 0.5);
  ticks(10 + 15, 100);
  // 0.1 s and the increment: a share of 50 ms (the reserve), all of it the frames'.
  game->chessGame.clock.Set(1, 100);
  const auto turn = log.calls.end() - log.calls.begin();
  ticks(5, 17);
  ASSERT_FALSE(game->gameOver());
  auto call = log.calls.begin() + turn;
  for (int calculated = 0; calculated < 3 && call != log.calls.end(); ++call)
    if (*call == "Zaz.Calculate") ++calculated;
  ASSERT_NE(call, log.calls.end()) << "the search never started";
  EXPECT_NE(std::find(call, log.calls.end(), "Zaz.Hurry"), log.calls.end()) << "the running search is not hurried";
}

TEST_F(ClockedGame, AFlagThatFallsEndsTheGameAsATimeForfeit) {
  ticks(1);
  ASSERT_EQ(game->chessGame.clock.running(), 0);
  ticks(1, 59999);
  EXPECT_FALSE(game->gameOver());
  ticks(1, 1);
  ASSERT_TRUE(game->gameOver());
  EXPECT_EQ(game->chessGame.Words(), "White's time ran out: Black wins 0-1");
  const std::string pgn = GamePgn(*game, "2027.01.03");
  EXPECT_NE(pgn.find("[Result \"0-1\"]\n[Termination \"time forfeit\"]"), std::string::npos) << pgn;
  game->shouldRepaint();
  EXPECT_TRUE(game->quiet()) << "nothing runs after the flag";
}

TEST_F(ClockedGame, TheChosenControlWaitsForTheNextGameOnceAMoveIsPlayed) {
  referee->targets[12] = {28};
  game->verifyTap(12.5, 0.5);
  game->verifyTap(28.5, 0.5);
  ticks(10);
  game->clocks.choose({300000, 0});
  EXPECT_EQ(game->notice.text, "The next new game is played on a clock of 5+0");
  EXPECT_EQ(game->chessGame.clock.control(), (TimeControl{60000, 1000}));
  game->NewGame();
  EXPECT_EQ(game->chessGame.clock.control(), (TimeControl{300000, 0}));
}

}  // namespace

namespace {

// A timed game saved and opened again keeps its control and its clocks,
// and so does a file written by another program in the same form.
TEST_F(ClockedGame, APgnWithClocksOpensWithThem) {
  referee->targets[12] = {28};
  ticks(1);
  now += 4000;
  game->verifyTap(12.5, 0.5);
  game->verifyTap(28.5, 0.5);
  ticks(10);
  const std::string pgn = GamePgn(*game, "2027.01.03");
  EXPECT_NE(pgn.find("[TimeControl \"60+1\"]"), std::string::npos) << pgn;
  EXPECT_NE(pgn.find("1. e4 {[%clk 0:00:57]}"), std::string::npos) << pgn;

  PainterHelper other(std::make_unique<ZazEngine>(), nullptr, nullptr);
  const std::string downloaded =
      "[TimeControl \"300+5\"]\n\n1. e4 {[%clk 0:04:53]} 1... e5 {[%clk 0:04:58]} 2. Nf3 { [%clk 0:04:41] } *\n";
  ASSERT_EQ(OpenPgnGame(other, {toolkit::FileText::Status::read, "/x/g.pgn", downloaded, ""}).tone,
            Notice::Tone::information);
  const ChessClock& clock = other.chessGame.clock;
  EXPECT_EQ(clock.control(), (TimeControl{300000, 5000}));
  EXPECT_EQ(clock.Left(0, 0), 281000);
  EXPECT_EQ(clock.Left(1, 0), 298000);
  EXPECT_NE(GamePgn(other, "2027.01.03").find("2. Nf3 {[%clk 0:04:41]}"), std::string::npos);
}

}  // namespace
