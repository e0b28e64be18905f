// A review through a PGN file and back: the same evaluations, best moves
// where the file names them, and so the same marks and summary, the
// engine's own move that the evaluations alone would mark included. A
// file of another program's evaluations is judged from them.
#include "app/review/review_annotations.h"

#include <gtest/gtest.h>

#include "app/review/review_summary.h"
#include "tests/app/review/review_test_util.h"

namespace {

using review_test::Cp;
using review_test::Mate;
using review_test::MoveOf;

TEST(ReviewAnnotations, APgnKeepsTheReviewsMarksAndSummary) {
  const rules::Game game = review_test::GameOf("e2e4 e7e5 d1h5 b8c6 f1c4 g8f6 h5f7");
  // 2. Qh5 is an inaccuracy with Nf3 better; 3. Bc4 is the engine's move,
  // though its evaluations fall by a mistake's drop; 3... Nf6 a blunder.
  const std::vector<rules::AnalysedPosition> found = {
      {Cp(30), MoveOf("e2e4")},  {Cp(35), MoveOf("e7e5")},   {Cp(30), MoveOf("g1f3")},  {Cp(-90), MoveOf("b8c6")},
      {Cp(-90), MoveOf("f1c4")}, {Cp(-400), MoveOf("d8e7")}, {Mate(1), MoveOf("h5f7")}, {}};
  const std::vector<review::MoveJudgement> judged = review::JudgeMoves(game, found);
  ASSERT_EQ(judged[2].mark, review::MoveMark::inaccuracy);
  ASSERT_EQ(judged[2].better, "Nf3");
  ASSERT_EQ(judged[4].mark, review::MoveMark::none);
  ASSERT_GE(judged[4].drop, review::kMistakeDrop);
  ASSERT_EQ(judged[5].mark, review::MoveMark::blunder);
  ASSERT_EQ(judged[5].better, "Qe7");

  rules::PgnTags tags;
  review::AnnotatePgn(game, found, tags);
  const std::string text = rules::WritePgn(game, tags);
  EXPECT_EQ(text.substr(text.find("\n\n") + 2),
            "{[%eval 0.30]} 1. e4 {[%eval 0.35]} e5 {[%eval 0.30]} 2. Qh5 $6 {[%eval -0.90]}\n"
            "{Better: Nf3} Nc6 {[%eval -0.90]} 3. Bc4 {[%eval -4.00]} {Best move} Nf6 $4\n"
            "{[%eval #1]} {Better: Qe7} 4. Qxf7# 1-0\n");
  rules::PgnGame pgn;
  ASSERT_EQ(rules::ReadPgn(text, pgn), "");
  const std::vector<rules::AnalysedPosition> read = review::AnalysisFromPgn(pgn);
  ASSERT_EQ(read.size(), found.size());
  for (std::size_t ply = 0; ply < read.size(); ++ply) EXPECT_EQ(read[ply].eval, found[ply].eval) << ply;
  const std::vector<review::MoveJudgement> again = review::JudgeMoves(pgn.game, read);
  for (std::size_t ply = 0; ply < judged.size(); ++ply) {
    EXPECT_EQ(again[ply].mark, judged[ply].mark) << ply;
    EXPECT_EQ(again[ply].better, judged[ply].better) << ply;
    EXPECT_DOUBLE_EQ(again[ply].drop, judged[ply].drop) << ply;
  }

  rules::PgnGame plain;
  ASSERT_EQ(rules::ReadPgn(rules::WritePgn(game, {}), plain), "");
  EXPECT_TRUE(review::AnalysisFromPgn(plain).empty()) << "no evaluation, no review";
}

TEST(ReviewAnnotations, AnotherProgramsEvaluationsAreJudgedFromThemselves) {
  rules::PgnGame pgn;
  ASSERT_EQ(rules::ReadPgn("1. e4 {[%eval 0.3]} e5 {[%eval 0.3]} 2. Qh5 {[%eval 0.1]} Nc6 {[%eval 0.2]} "
                           "3. Bc4 {[%eval 0.1]} Nf6 {Qe7 was best. [%eval 99.0]} 4. Qxf7# 1-0\n",
                           pgn),
            "");
  const std::vector<rules::AnalysedPosition> read = review::AnalysisFromPgn(pgn);
  const std::vector<review::MoveJudgement> j = review::JudgeMoves(pgn.game, read);
  EXPECT_FALSE(j[0].known) << "the start has no evaluation";
  EXPECT_EQ(j[5].mark, review::MoveMark::blunder);
  EXPECT_EQ(j[5].better, "") << "no best move named in our form";
  EXPECT_TRUE(j[6].known) << "the mate is the rules'";
}

}  // namespace
