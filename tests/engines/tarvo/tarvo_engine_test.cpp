// The game adapter: its turn test, the three-call countdown, list openings,
// searched answers and take-back, with a clock that runs 50 ms a reading.
#include "engines/tarvo/tarvo_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <future>
#include <string>

namespace {

constexpr std::array<const char*, 7> kWhiteList = {"e2e4", "d2d4", "g1f3", "b1c3", "c2c4", "g2g3", "c2c3"};
constexpr std::array<const char*, 8> kBlackList = {"e7e5", "d7d5", "g8f6", "b8c6", "c7c5", "g7g6", "c7c6", "e7e6"};

template <std::size_t N>
bool OneOf(const std::array<const char*, N>& list, const std::string& move) {
  return std::find(list.begin(), list.end(), move) != list.end();
}

class TarvoAdapter : public ::testing::Test {
 protected:
  TarvoAdapter() : engine(99, 0) {
    engine.Fru.console = [this](std::string_view line) { console += line; };
    engine.Fru.clock = [this] { return now += 50'000; };
    // The computing call waits for its answer: the turns below count calls.
    engine.worker.quickWait = std::chrono::hours(1);
  }
  // The three calls of one engine turn; the first two answer "*".
  std::string Turn(bool humanWhite) {
    EXPECT_EQ(engine.Calculate(humanWhite), "*");
    EXPECT_EQ(engine.thinkCnt, 2);
    EXPECT_EQ(engine.Calculate(humanWhite), "*");
    const std::string answer = engine.Calculate(humanWhite);
    EXPECT_EQ(engine.thinkCnt, 0);
    return answer;
  }
  bool Searched() const { return console.find("Thinking") != std::string::npos; }

  TarvoEngine engine;
  std::string console;
  std::int64_t now = 0;
};

TEST_F(TarvoAdapter, AsBlackItAnswersFromItsListWithoutASearch) {
  EXPECT_EQ(engine.Calculate(true), "") << "White to move: the human's turn";
  engine.MakeMove(12, 28);
  EXPECT_EQ(engine.movesStr, "e2e4 ");
  EXPECT_EQ(engine.Calculate(false), "") << "Black to move with the human Black";
  const std::string answer = Turn(true);
  EXPECT_TRUE(OneOf(kBlackList, answer)) << answer;
  EXPECT_FALSE(Searched());
}

TEST_F(TarvoAdapter, AsWhiteTheFirstMoveComesFromTheListAndTheSecondFromASearch) {
  const std::string first = Turn(false);
  EXPECT_TRUE(OneOf(kWhiteList, first)) << first;
  EXPECT_FALSE(Searched());
  engine.MakeMove(12, 28);
  engine.MakeMove(52, 36);
  const std::string second = Turn(false);
  EXPECT_TRUE(Searched());
  EXPECT_EQ(second.size(), 4u);
  EXPECT_EQ(engine.Fru.search_input.time_limit_1, 4.0);
}

TEST_F(TarvoAdapter, AfterATakeBackTheAnswerComesFromTheShortenedRecord) {
  // 1.e4 e5 2.Qh5 Nc6 3.Bc4 Nf6?? allows 4.Qxf7 mate.
  for (auto [from, to] : {std::pair{12, 28}, {52, 36}, {3, 39}, {57, 42}, {5, 26}, {62, 45}}) engine.MakeMove(from, to);
  EXPECT_EQ(Turn(false), "h5f7");
  // Back to before 3.Bc4: there Qxf7 only loses the queen.
  engine.movesStr.resize(engine.movesStr.size() - 10);
  const std::string answer = Turn(false);
  EXPECT_EQ(answer.size(), 4u);
  EXPECT_NE(answer, "h5f7");
}

// The search beside the game: "*" with the lamp lit while it runs, the move
// once the listener has heard that it waits.
TEST_F(TarvoAdapter, ASearchBesideTheGameAnswersThinkingUntilItsMoveIsIn) {
  engine.MakeMove(12, 28);
  engine.MakeMove(52, 36);
  engine.worker.quickWait = std::chrono::milliseconds(0);
  std::promise<void> release;
  engine.Fru.clock = [this, held = release.get_future().share()] {
    held.wait();
    return now += 50'000;
  };
  std::promise<void> ready;
  engine.answerReady = [&ready] { ready.set_value(); };
  EXPECT_EQ(engine.Calculate(false), "*");
  EXPECT_EQ(engine.Calculate(false), "*");
  EXPECT_EQ(engine.Calculate(false), "*");
  EXPECT_EQ(engine.thinkCnt, 1);
  EXPECT_EQ(engine.Calculate(false), "*");
  release.set_value();
  ASSERT_EQ(ready.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
  const std::string answer = engine.Calculate(false);
  EXPECT_EQ(answer.size(), 4u) << answer;
  EXPECT_EQ(engine.thinkCnt, 0);
  EXPECT_TRUE(Searched());
}

// With a clock that stands still the 4-second search never ends by itself:
// Stop ends it, nothing of it is answered, and the next turn starts afresh.
TEST_F(TarvoAdapter, AStoppedSearchIsDroppedAndTheNextTurnStartsAfresh) {
  engine.MakeMove(12, 28);
  engine.MakeMove(52, 36);
  engine.worker.quickWait = std::chrono::milliseconds(0);
  engine.Fru.clock = [] { return std::int64_t{0}; };
  bool answered = false;
  engine.answerReady = [&answered] { answered = true; };
  for (int call = 0; call < 3; ++call) EXPECT_EQ(engine.Calculate(false), "*");
  engine.Stop();
  EXPECT_FALSE(answered);
  EXPECT_FALSE(engine.worker.Busy());
  EXPECT_EQ(engine.thinkCnt, 0);
  EXPECT_EQ(engine.movesStr, "e2e4 e7e5 ");
  engine.Fru.clock = [this] { return now += 50'000; };
  engine.worker.quickWait = std::chrono::hours(1);
  EXPECT_EQ(Turn(false).size(), 4u);
}

TEST_F(TarvoAdapter, NewGameEmptiesTheRecordAndSquareNamesFollowTheBoard) {
  engine.MakeMove(12, 28);
  engine.MakeMove(64, 0);
  EXPECT_EQ(engine.movesStr, "e2e4 ");
  engine.NewGame();
  EXPECT_EQ(engine.movesStr, "");
  EXPECT_EQ(TarvoEngine::sq2at(0), "a1");
  EXPECT_EQ(TarvoEngine::sq2at(63), "h8");
  EXPECT_EQ(TarvoEngine::sq2at(12), "e2");
}

}  // namespace
