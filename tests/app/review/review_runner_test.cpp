// The review with the engine itself: short games with known mistakes
// judged as a player would, its evaluations equal to the engine's own over
// UCI at the same depth, and a review that is stopped or resumed.
#include "app/review/review_runner.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <sstream>

#include "app/review/move_judgement.h"
#include "app/review/review_summary.h"
#include "tests/app/review/review_test_util.h"
#include "tests/uci/session_driver.h"

namespace {

using review::MoveMark;
using review::ReviewRunner;
using review_test::GameOf;

// Runs a review of `game` to its end; the listener wakes the test.
ReviewRunner::State Reviewed(ReviewRunner& runner, const rules::Game& game,
                             const std::vector<rules::AnalysedPosition>& known = {}) {
  std::mutex mutex;
  std::condition_variable told;
  std::size_t lastDone = 0;
  runner.Start(game, known, [&](std::size_t done, std::size_t total) {
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(total, game.Plies() + 1);
    EXPECT_GT(done, lastDone) << "each report one position on";
    lastDone = done;
    told.notify_all();
  });
  std::unique_lock<std::mutex> lock(mutex);
  told.wait(lock, [&] { return runner.state().finished; });
  lock.unlock();
  runner.Stop();
  return runner.state();
}

TEST(ReviewRunner, JudgesShortGamesWithKnownMistakes) {
  struct Case {
    const char* what;
    const char* moves;
    std::vector<std::pair<std::size_t, MoveMark>> marks;  // half-move index, its mark
    int whiteBlunders, blackBlunders;
  };
  const Case cases[] = {
      {"White's queen takes a guarded pawn",
       "e2e4 e7e5 d1h5 b8c6 h5e5 c6e5",
       {{4, MoveMark::blunder}, {5, MoveMark::none}},
       1,
       0},
      {"Black's queen is left to the knight",
       "e2e4 e7e5 g1f3 d8h4 f3h4",
       {{3, MoveMark::blunder}, {4, MoveMark::none}},
       0,
       1},
      {"quiet best moves",
       "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6",
       {{0, MoveMark::none}, {2, MoveMark::none}, {3, MoveMark::none}, {4, MoveMark::none}},
       0,
       0},
      // A queen down, Black leaves a bishop too: lost stays lost.
      {"a blunder in a lost position", "e2e4 e7e5 g1f3 d8h4 f3h4 f8a3 b2a3", {{5, MoveMark::none}}, 0, 1},
  };
  ReviewRunner runner;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const rules::Game game = GameOf(c.moves);
    const ReviewRunner::State state = Reviewed(runner, game);
    ASSERT_EQ(state.done, game.Plies() + 1);
    const std::vector<review::MoveJudgement> judged = review::JudgeMoves(game, state.positions);
    for (const auto& [ply, mark] : c.marks) {
      EXPECT_TRUE(judged[ply].known) << ply;
      EXPECT_EQ(judged[ply].mark, mark) << "half-move " << ply << ", drop " << judged[ply].drop;
    }
    const review::ReviewSummary summary = review::Summarize(game, judged);
    EXPECT_EQ(summary.white.blunders, c.whiteBlunders);
    EXPECT_EQ(summary.black.blunders, c.blackBlunders);
  }
}

TEST(ReviewRunner, TheBlunderNamesTheBetterMoveAndALostPositionsLossShowsInTheScore) {
  ReviewRunner runner;
  const rules::Game game = GameOf("e2e4 e7e5 g1f3 d8h4 f3h4 f8a3");
  const ReviewRunner::State state = Reviewed(runner, game);
  const std::vector<review::MoveJudgement> judged = review::JudgeMoves(game, state.positions);
  EXPECT_NE(judged[3].better, "");
  EXPECT_NE(judged[3].better, "Qh4");
  // The bishop is lost for nothing, yet the chance barely moves.
  EXPECT_GT(state.positions[6].eval->value - state.positions[5].eval->value, 200);
  EXPECT_LT(judged[5].drop, review::kInaccuracyDrop);
}

// Every position is searched as the engine's UCI front end searches
// "position startpos moves ..." and "go depth N": the same score and the
// same best move. A mate on the board is not searched at all.
TEST(ReviewRunner, EvaluatesAsTheEngineDoesOverUci) {
  const rules::Game game = GameOf("e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 f3g5 d7d5 e4d5 f6d5 g5f7 e8f7 d1f3 f7e6");
  ReviewRunner runner;
  const ReviewRunner::State state = Reviewed(runner, game);
  uci_test::SessionDriver uci("tarvo");
  uci.Run({"setoption name Evaluation Noise value false"});
  std::string moves;
  for (std::size_t ply = 0; ply <= game.Plies(); ++ply) {
    SCOPED_TRACE("position " + std::to_string(ply));
    const std::vector<std::string> lines = uci.Run({"position startpos" + (moves.empty() ? "" : " moves" + moves),
                                                    "go depth " + std::to_string(ReviewRunner::kDepth)});
    if (ply < game.Plies()) moves += " " + rules::ToCoordinates(game.Moves()[ply]);
    std::string lastInfo;
    for (const std::string& line : lines)
      if (line.rfind("info depth ", 0) == 0 && line.find(" score ") != std::string::npos) lastInfo = line;
    ASSERT_EQ(lines.back(), "bestmove " + rules::ToCoordinates(*state.positions[ply].best));
    std::istringstream in(lastInfo.substr(lastInfo.find(" score ") + 7));
    std::string unit;
    std::int64_t score = 0;
    in >> unit >> score;
    const rules::Evaluation eval = *state.positions[ply].eval;
    const std::int64_t side = game.PositionAt(ply).WhiteToMove() ? 1 : -1;
    EXPECT_EQ(eval.mate, unit == "mate") << lastInfo;
    EXPECT_EQ(eval.value, side * score) << lastInfo;
  }
}

// A game from a set-up position is searched from that position.
TEST(ReviewRunner, AGameFromASetUpPositionIsReviewedFromIt) {
  rules::Position start;
  ASSERT_EQ(rules::Position::FromFen("4k3/8/8/8/3q4/8/3Q4/4K3 w - - 0 1", start), "");
  const rules::Game game(start);
  ReviewRunner runner;
  const ReviewRunner::State state = Reviewed(runner, game);
  ASSERT_TRUE(state.positions[0].eval);
  EXPECT_GT(state.positions[0].eval->value, 700) << "the queen left to White's";
  EXPECT_EQ(state.positions[0].best, review_test::MoveOf("d2d4"));
}

TEST(ReviewRunner, AStoppedReviewKeepsWhatItFoundAndGoesOnFromThere) {
  const rules::Game game = GameOf("e2e4 e7e5 g1f3 b8c6 f1b5");
  ReviewRunner quick(2);
  const ReviewRunner::State whole = Reviewed(quick, game);
  ASSERT_TRUE(whole.finished);

  // A search far too deep to end is stopped at once; nothing of it stays,
  // the positions given before stay, and a known position is not searched.
  ReviewRunner deep(60);
  std::vector<rules::AnalysedPosition> known(whole.positions.begin(), whole.positions.begin() + 2);
  deep.Start(game, known, {});
  EXPECT_TRUE(deep.running());
  deep.Stop();
  EXPECT_FALSE(deep.running());
  ReviewRunner::State stopped = deep.state();
  EXPECT_FALSE(stopped.finished);
  EXPECT_EQ(stopped.done, 2u);
  EXPECT_EQ(stopped.positions[0], whole.positions[0]);
  EXPECT_FALSE(stopped.positions[2].eval);

  // Resumed at the quick depth with what the stopped one had: the same
  // findings as a whole review.
  const ReviewRunner::State resumed = Reviewed(quick, game, stopped.positions);
  EXPECT_EQ(resumed.positions, whole.positions);
}

}  // namespace
