// The engine turn of the ZAZ adapter: the countdown, the library, the
// search, and the answers when there is nothing to play.
#include <algorithm>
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

}  // namespace
}  // namespace zazeval
