// Engine 3's adapter: the three-call countdown, book before search, keeping
// the board in step with the game, and its random generator.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "engines/gorvel/gorvel_engine.h"

namespace {

class Adapter : public ::testing::Test {
 protected:
  Adapter() : g([] { return 0; }) {
    g.ss.clock = [this] { return now += 1; };
    g.engine.SetLog([this](const std::string& line) { log.push_back(line); });
    // The computing call waits for its answer: the turns below count calls.
    g.worker.quickWait = std::chrono::hours(1);
  }

  // The answer of the call that ends the countdown.
  std::string Answer(bool humanWhite) {
    EXPECT_EQ(g.Calculate(humanWhite), "*");
    EXPECT_EQ(g.Calculate(humanWhite), "*");
    return g.Calculate(humanWhite);
  }

  void Play(std::initializer_list<std::pair<int, int>> moves) {
    for (const auto& [from, to] : moves) g.MakeMove(from, to);
  }

  GorvelEngine g;
  long long now = 0;
  std::vector<std::string> log;
};

TEST_F(Adapter, AnswersNothingOnTheHumansTurn) {
  EXPECT_EQ(g.Calculate(true), "");
  EXPECT_EQ(g.thinkCnt, 0);
  Play({{12, 28}});
  EXPECT_EQ(g.Calculate(false), "");
  EXPECT_EQ(g.thinkCnt, 0);
}

TEST_F(Adapter, CountsDownThenAnswersFromTheBook) {
  Play({{12, 28}});
  EXPECT_EQ(g.movesStr, "e2e4");
  EXPECT_EQ(g.Bo.epSquare, 20);
  const std::string answer = Answer(true);
  EXPECT_EQ(answer.substr(0, 9), "c7c5 (4) ");
  EXPECT_EQ(g.thinkCnt, 0);
  EXPECT_TRUE(log.empty());
  // Engine 3 opens as White.
  g.NewGame();
  EXPECT_EQ(Answer(false).substr(0, 4), "e2e4");
}

TEST_F(Adapter, SearchesOutOfTheBookAndPrintsTheLine) {
  Play({{8, 16}, {48, 40}});  // 1.a3 a6 is not in the book
  ASSERT_EQ(g.Opn.zq_Opening(g.movesStr), "");
  const std::string answer = Answer(false);
  ASSERT_GE(answer.size(), 5u);
  EXPECT_EQ(answer.size() % 5, 0u) << answer;
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), answer);
  EXPECT_EQ(g.movesStr, "a2a3a7a6");
  EXPECT_EQ(g.Bo.moveHistory.size(), 2u);
}

TEST_F(Adapter, TakeBackUndoesOneHalfMove) {
  g.TakeBack();
  EXPECT_EQ(g.movesStr, "");
  EXPECT_TRUE(g.Bo.moveHistory.empty());

  const gorvel::u64 start = g.Bo.allPieces;
  Play({{12, 28}, {52, 36}});
  g.TakeBack();
  EXPECT_EQ(g.movesStr, "e2e4");
  EXPECT_EQ(g.Bo.epSquare, 20);
  g.TakeBack();
  EXPECT_EQ(g.movesStr, "");
  EXPECT_EQ(g.Bo.allPieces, start);
  EXPECT_EQ(g.Bo.epSquare, -1);
  EXPECT_EQ(g.Bo.colorToMove, gorvel::White);
  EXPECT_TRUE(g.Bo.moveHistory.empty());
}

TEST_F(Adapter, PromotionBecomesAQueen) {
  // 1.b4 a5 2.bxa5 b6 3.axb6 Nc6 4.b7 Nb4 5.bxa8: no piece is named.
  Play({{9, 25}, {48, 32}, {25, 32}, {49, 41}, {32, 41}, {57, 42}, {41, 49}, {42, 25}, {49, 56}});
  EXPECT_EQ(g.Bo.squareContent[56].pieceType, gorvel::Queen);
  EXPECT_EQ(g.Bo.squareContent[56].pieceColor, gorvel::White);
  EXPECT_TRUE(g.inStep());
}

TEST_F(Adapter, AMoveItCannotPlayPutsItOutOfStepUntilTakenBack) {
  Play({{12, 28}});
  g.MakeMove(52, 28);  // e7e4: no such move
  EXPECT_FALSE(g.inStep());
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "Invalid special move nr");
  EXPECT_EQ(g.movesStr, "e2e4e7e4");
  // The turn passed; every answer now is one the referee refuses.
  EXPECT_EQ(Answer(false), GorvelEngine::kOutOfStepAnswer);
  g.MakeMove(11, 27);
  EXPECT_EQ(g.Calculate(false), "");
  g.TakeBack();
  EXPECT_FALSE(g.inStep());
  g.TakeBack();
  EXPECT_TRUE(g.inStep());
  EXPECT_EQ(g.movesStr, "e2e4");
  EXPECT_EQ(Answer(true).substr(0, 4), "c7c5");
  // A new game puts it back in step too.
  g.MakeMove(52, 28);
  EXPECT_FALSE(g.inStep());
  g.NewGame();
  EXPECT_TRUE(g.inStep());
  EXPECT_EQ(g.movesStr, "");
}

TEST_F(Adapter, FailedSelfTestKeepsAnsweringStar) {
  g.engine.bitOpsOk = false;
  Play({{8, 16}, {48, 40}});
  EXPECT_EQ(Answer(false), "*");
  EXPECT_EQ(log.back(), "Error! Chess moves wrong. Seems it is 32-bit javascript.");
  EXPECT_EQ(Answer(false), "*");
}

// The search beside the game: "*" with the lamp lit while it runs, the move
// once the listener has heard that it waits.
TEST_F(Adapter, ASearchBesideTheGameAnswersThinkingUntilItsMoveIsIn) {
  Play({{8, 16}, {48, 40}});
  g.worker.quickWait = std::chrono::milliseconds(0);
  std::promise<void> release;
  g.ss.clock = [this, held = release.get_future().share()] {
    held.wait();
    return now += 1;
  };
  std::promise<void> ready;
  g.answerReady = [&ready] { ready.set_value(); };
  for (int call = 0; call < 3; ++call) EXPECT_EQ(g.Calculate(false), "*");
  EXPECT_EQ(g.thinkCnt, 1);
  EXPECT_EQ(g.Calculate(false), "*");
  release.set_value();
  ASSERT_EQ(ready.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
  const std::string answer = g.Calculate(false);
  EXPECT_GE(answer.size(), 5u) << answer;
  EXPECT_EQ(g.thinkCnt, 0);
  EXPECT_EQ(g.Bo.moveHistory.size(), 2u);
}

// With a clock that stands still and no depth limit the search never ends by
// itself: Stop ends it, nothing of it is answered or printed, the board is
// the game's, and the next turn starts afresh.
TEST_F(Adapter, AStoppedSearchIsDroppedAndTheNextTurnStartsAfresh) {
  Play({{8, 16}, {48, 40}});
  g.worker.quickWait = std::chrono::milliseconds(0);
  g.ss.clock = [] { return 0LL; };
  // Each search takes its depth from the level.
  g.SetLevel(EngineLevel{40, 0, 0});
  bool answered = false;
  g.answerReady = [&answered] { answered = true; };
  const gorvel::u64 pieces = g.Bo.allPieces;
  for (int call = 0; call < 3; ++call) EXPECT_EQ(g.Calculate(false), "*");
  g.Stop();
  EXPECT_FALSE(answered);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(g.worker.Busy());
  EXPECT_EQ(g.thinkCnt, 0);
  EXPECT_EQ(g.Bo.allPieces, pieces);
  EXPECT_EQ(g.Bo.moveHistory.size(), 2u);
  g.SetLevel(EngineLevel{});
  g.ss.clock = [this] { return now += 1; };
  g.worker.quickWait = std::chrono::hours(1);
  EXPECT_GE(Answer(false).size(), 5u);
}

TEST(AdapterRandom, AdvancedByTheSecondsAndKeptOverNewGames) {
  GorvelEngine a([] { return 7; });
  gorvel::GorvelRandom expected(12345);
  expected.Advance(28);
  std::vector<int> draws, expectedDraws;
  for (int i = 0; i < 3; ++i) {
    draws.push_back(a.engine.rnd.Next(1000000));
    expectedDraws.push_back(expected.Next(1000000));
    a.NewGame();
  }
  EXPECT_EQ(draws, expectedDraws);
}

TEST(AdapterSettings, TheGamesLimits) {
  GorvelEngine g([] { return 0; });
  EXPECT_EQ(g.ss.maxDepth, 3);
  EXPECT_EQ(g.ss.maxQDepth, 3);
  EXPECT_EQ(g.ss.thinkSeconds, 4);
  EXPECT_EQ(g.ss.maxThinkSeconds, 4);
  EXPECT_TRUE(g.engine.bitOpsOk);
}

// A front end hands its log to the engine as it is built, so that no line of
// the engine (the self-test's included) reaches the standard output.
TEST(EngineLog, GivenAtConstructionAndUsedByBoardAndSearch) {
  std::vector<std::string> log;
  testing::internal::CaptureStdout();
  gorvel::Engine e([&log](const std::string& line) { log.push_back(line); });
  e.board.MakeMove({0, 0, 10, gorvel::NoCapture, 0});
  e.board.UnMakeMove({0, 0, 10, gorvel::NoCapture, 0});
  e.bitOpsOk = false;
  e.searchMove.FindBestMove();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(log, (std::vector<std::string>{"Invalid special move nr", "Invalid special move nr",
                                           "Error! Chess moves wrong. Seems it is 32-bit javascript."}));
}

}  // namespace
