// The engine turn of the ZAZ adapter: the countdown, the library, the
// search, and the answers when there is nothing to play.
#include <algorithm>
#include <chrono>
#include <future>
#include <set>

#include "engines/zaz/zaz_engine.h"
#include "tests/engines/zaz/controlled_zaz.h"

namespace zazeval {
namespace {

class EngineTurn : public ::testing::Test {
 protected:
  void SetUp() override {
    ZAZ::rnd.source = [](i64) { return i64{0}; };
    engine.zaz.clock = [] { return i64{0}; };  // searches run to their depth
    engine.zaz.output = [](const std::string&) {};
    // The computing call waits for its answer: the turns below count calls.
    engine.worker.quickWait = std::chrono::hours(1);
  }
  void TearDown() override { ZAZ::rnd.source = nullptr; }

  void Fen(const std::string& fen) {
    std::string error;
    ASSERT_TRUE(engine.zaz.SetupFen(fen, error)) << error;
  }

  // Three calls of one engine turn.
  std::vector<std::string> Turn(bool humanWhite) {
    std::vector<std::string> answers;
    for (int i = 0; i < 3; ++i) answers.push_back(engine.Calculate(humanWhite));
    return answers;
  }

  ZazEngine engine;
};

TEST_F(EngineTurn, HumansTurnAnswersNothing) {
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(engine.Calculate(true), "");
    EXPECT_EQ(engine.thinkCnt, 0);
  }
}

TEST_F(EngineTurn, CountsDownThenPlaysFromTheLibrary) {
  EXPECT_EQ(engine.Calculate(false), "*");
  EXPECT_EQ(engine.thinkCnt, 2);
  EXPECT_EQ(engine.Calculate(false), "*");
  EXPECT_EQ(engine.thinkCnt, 1);
  const std::string move = engine.Calculate(false);
  EXPECT_EQ(engine.thinkCnt, 0);
  const std::set<std::string> choosable = {"e2e4", "d2d4", "g1f3", "c2c4", "f2f4"};
  EXPECT_TRUE(choosable.count(move)) << move;
  EXPECT_TRUE(engine.zaz.bookFound);
  // Nothing was played by computing; once the move is, it is the human's turn.
  EXPECT_EQ(engine.zaz.stackIndex, 1);
  engine.MakeMove(engine.at2square(move.substr(0, 2)), engine.at2square(move.substr(2, 2)));
  EXPECT_EQ(engine.Calculate(false), "");
}

TEST_F(EngineTurn, SearchesOutOfTheLibrary) {
  engine.MakeMove(8, 16);  // 1.a3, not in the library
  const auto answers = Turn(true);
  EXPECT_EQ(answers[0], "*");
  EXPECT_EQ(answers[1], "*");
  EXPECT_FALSE(engine.zaz.bookFound);
  EXPECT_EQ(engine.zaz.iteration, 4);
  EXPECT_TRUE(engine.areMovesOk(answers[2])) << answers[2];
  EXPECT_EQ(engine.zaz.stackIndex, 2);
}

TEST_F(EngineTurn, SingleLegalMoveIsPlayedAfterOneIteration) {
  Fen("7k/8/8/8/8/8/8/6RK b - - 0 1");
  EXPECT_EQ(Turn(true), (std::vector<std::string>{"*", "*", "h8h7"}));
  EXPECT_EQ(engine.zaz.iteration, 1);
}

TEST_F(EngineTurn, PromotionCarriesItsPieceLetter) {
  Fen("8/4P1k1/8/8/8/8/8/K7 w - - 0 1");
  EXPECT_EQ(Turn(false), (std::vector<std::string>{"*", "*", "e7e8q"}));
}

TEST_F(EngineTurn, NoMoveAnswersThinkingOnEveryThirdCall) {
  for (const char* fen : {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"}) {
    Fen(fen);
    for (int turn = 0; turn < 2; ++turn) {
      EXPECT_EQ(Turn(true), (std::vector<std::string>{"*", "*", "*"})) << fen;
      EXPECT_EQ(engine.thinkCnt, 0);
    }
  }
}

// The search beside the game: the computing call answers "*" with the lamp
// lit while it runs, the referee meanwhile answers from the game's board,
// and once the answer waits (the listener hears it) the next call brings it,
// with the search's results in the core.
TEST_F(EngineTurn, ASearchBesideTheGameAnswersThinkingUntilItsMoveIsIn) {
  engine.MakeMove(8, 16);  // 1.a3, out of the library
  engine.worker.quickWait = std::chrono::milliseconds(0);
  std::promise<void> release;
  engine.zaz.clock = [held = release.get_future().share()] {
    held.wait();
    return i64{0};
  };
  std::promise<void> ready;
  engine.answerReady = [&ready] { ready.set_value(); };
  const std::string status = engine.Comment();
  EXPECT_EQ(Turn(true), (std::vector<std::string>{"*", "*", "*"}));
  EXPECT_EQ(engine.thinkCnt, 1);
  EXPECT_EQ(engine.Calculate(true), "*");
  EXPECT_EQ(engine.thinkCnt, 1);
  EXPECT_EQ(engine.pieceColAt(52), 1);
  EXPECT_EQ(engine.LegalMovesToSquares(52), (std::vector<std::int64_t>{44, 36}));
  EXPECT_EQ(engine.Comment(), status);
  release.set_value();
  ASSERT_EQ(ready.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
  const std::string move = engine.Calculate(true);
  EXPECT_TRUE(engine.areMovesOk(move)) << move;
  EXPECT_EQ(engine.thinkCnt, 0);
  EXPECT_EQ(engine.zaz.iteration, 4) << "the search's results are the core's";
  EXPECT_EQ(engine.zaz.stackIndex, 2);
}

// Stopped in the middle of a search without end (no clock, every ply): the
// search ends, nothing of it is answered, and the next turn starts afresh.
TEST_F(EngineTurn, AStoppedSearchIsDroppedAndTheNextTurnStartsAfresh) {
  engine.MakeMove(8, 16);
  engine.worker.quickWait = std::chrono::milliseconds(0);
  ZAZ::depthLimit = zaz::MAXPLY;
  bool answered = false;
  engine.answerReady = [&answered] { answered = true; };
  EXPECT_EQ(Turn(true), (std::vector<std::string>{"*", "*", "*"}));
  engine.Stop();
  ZAZ::depthLimit = 4;
  EXPECT_FALSE(answered);
  EXPECT_FALSE(engine.worker.Busy());
  EXPECT_EQ(engine.thinkCnt, 0);
  EXPECT_EQ(engine.zaz.stackIndex, 2);
  EXPECT_EQ(engine.movesStr, "a2a3_");
  engine.worker.quickWait = std::chrono::hours(1);
  const auto answers = Turn(true);
  EXPECT_EQ(answers[1], "*");
  EXPECT_TRUE(engine.areMovesOk(answers[2])) << answers[2];
}

}  // namespace
}  // namespace zazeval
