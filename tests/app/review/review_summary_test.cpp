// Counts and accuracy per side, and the line the console and panel show.
#include "app/review/review_summary.h"

#include <gtest/gtest.h>

#include "tests/app/review/review_test_util.h"

namespace {

using review::MoveMark;

// Checks the way from judged half-moves to a side's summary on one hand-made game: even indices
// are White's moves and odd ones Black's, a move without a judgement stays out of the average, and
// the finished sides are then put into words.
TEST(ReviewSummary, CountsEachSidesMarksAndAveragesItsMovesAccuracy) {
  EXPECT_DOUBLE_EQ(review::MoveAccuracy(0), 100.0);
  EXPECT_DOUBLE_EQ(review::MoveAccuracy(0.15), 50.0);
  EXPECT_DOUBLE_EQ(review::MoveAccuracy(0.30), 25.0);

  const rules::Game game = review_test::GameOf("e2e4 e7e5 g1f3 b8c6 f1c4");
  std::vector<review::MoveJudgement> j(5);
  for (auto& m : j) m.known = true;
  j[0].drop = 0.15;  // White: 50, 100, 25 %
  j[4].drop = 0.30;
  j[4].mark = MoveMark::blunder;
  j[1].drop = 0.12;
  j[1].mark = MoveMark::inaccuracy;
  // Its zero drop would count as 100 % if averaged in, and lift Black above MoveAccuracy(0.12).
  j[3].known = false;  // Black: one judged move only
  const review::ReviewSummary s = review::Summarize(game, j);
  EXPECT_EQ(s.white.blunders, 1);
  EXPECT_EQ(s.white.inaccuracies, 0);
  EXPECT_DOUBLE_EQ(*s.white.accuracy, (50.0 + 100.0 + 25.0) / 3);
  EXPECT_EQ(s.black.inaccuracies, 1);
  EXPECT_NEAR(*s.black.accuracy, review::MoveAccuracy(0.12), 1e-9);

  // 175 / 3 is 58.33, shown as 58; a count of one takes the singular.
  EXPECT_EQ(review::SummaryLine("White", s.white), "White: 0 inaccuracies, 0 mistakes, 1 blunder; accuracy 58 %");
  EXPECT_EQ(review::SummaryLine("Black", {2, 1, 0, std::nullopt}), "Black: 2 inaccuracies, 1 mistake, 0 blunders");
  EXPECT_EQ(review::Summarize(game, {}).white.accuracy, std::nullopt) << "nothing judged, no accuracy";
}

}  // namespace
