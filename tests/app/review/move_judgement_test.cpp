// Each move's drop against the engine's best move and its mark, from
// findings given by hand: the thresholds for either side, the engine's own
// move, a lost position, a game's end and what is not known yet.
#include "app/review/move_judgement.h"

#include <gtest/gtest.h>

#include "tests/app/review/review_test_util.h"

namespace {

using review::MoveMark;
using review_test::Cp;
using review_test::Evals;
using review_test::GameOf;
using review_test::Mate;

TEST(MoveJudgement, MarksADropPastEachThresholdForTheSideThatMoved) {
  struct Case {
    const char* what;
    rules::Evaluation before, after;
    MoveMark white, black;  // the mark when White made the move, when Black did
  };
  // From equality a drop of 0.10 (on 0..1) is about 101 centipawns, 0.20
  // about 212, 0.30 about 347.
  const Case cases[] = {
      {"a small loss", Cp(0), Cp(-90), MoveMark::none, MoveMark::none},
      {"an inaccuracy", Cp(0), Cp(-105), MoveMark::inaccuracy, MoveMark::none},
      {"a mistake", Cp(0), Cp(-220), MoveMark::mistake, MoveMark::none},
      {"a blunder", Cp(0), Cp(-360), MoveMark::blunder, MoveMark::none},
      {"the other way", Cp(0), Cp(360), MoveMark::none, MoveMark::blunder},
      {"a mate allowed", Cp(50), Mate(-4), MoveMark::blunder, MoveMark::none},
      {"a mate missed but the win kept", Mate(2), Cp(900), MoveMark::none, MoveMark::none},
      {"lost, and a rook more lost", Cp(-900), Cp(-1400), MoveMark::none, MoveMark::none},
      {"won, and a rook given back", Cp(1400), Cp(900), MoveMark::none, MoveMark::none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // White's move e2e4, then Black's move e7e5, each between the same two
    // evaluations.
    const rules::Game white = GameOf("e2e4");
    const std::vector<review::MoveJudgement> w = review::JudgeMoves(white, Evals({c.before, c.after}));
    ASSERT_EQ(w.size(), 1u);
    EXPECT_TRUE(w[0].known);
    EXPECT_EQ(w[0].mark, c.white);
    const rules::Game black = GameOf("e2e4 e7e5");
    const std::vector<review::MoveJudgement> b = review::JudgeMoves(black, Evals({Cp(0), c.before, c.after}));
    EXPECT_EQ(b[1].mark, c.black);
    EXPECT_GE(b[1].drop, 0.0);
  }
}

TEST(MoveJudgement, NamesTheBetterMoveAndNeverMarksTheEnginesOwn) {
  const rules::Game game = GameOf("e2e4 e7e5 d1h5");
  std::vector<rules::AnalysedPosition> found = Evals({Cp(30), Cp(30), Cp(30), Cp(-400)});
  found[2].best = review_test::MoveOf("g1f3");
  std::vector<review::MoveJudgement> j = review::JudgeMoves(game, found);
  EXPECT_EQ(j[2].mark, MoveMark::blunder);
  EXPECT_EQ(j[2].better, "Nf3");
  EXPECT_EQ(j[0].better, "") << "no mark, no better move";

  found[2].best = review_test::MoveOf("d1h5");
  j = review::JudgeMoves(game, found);
  EXPECT_EQ(j[2].mark, MoveMark::none) << "the engine's move, however its evaluations differ";
  EXPECT_GT(j[2].drop, 0.3) << "the drop stays for the accuracy";
}

TEST(MoveJudgement, AGamesEndSpeaksForItselfAndWhatIsMissingIsNotJudged) {
  // The fool's mate: no finding for the final position, which the rules
  // judge (White is mated).
  const rules::Game mate = GameOf("f2f3 e7e5 g2g4 d8h4");
  std::vector<review::MoveJudgement> j = review::JudgeMoves(mate, Evals({Cp(20), Cp(-40), Cp(-60), Mate(-1)}));
  ASSERT_EQ(j.size(), 4u);
  for (const auto& m : j) EXPECT_TRUE(m.known);
  EXPECT_EQ(j[2].mark, MoveMark::blunder) << "g4 allows the mate";
  EXPECT_EQ(j[3].mark, MoveMark::none) << "the mate itself";
  EXPECT_EQ(review::ChanceAt(mate, {}, 4), -1.0);

  j = review::JudgeMoves(mate, Evals({Cp(20), std::nullopt}));
  EXPECT_FALSE(j[0].known) << "the position after it has no finding yet";
  EXPECT_FALSE(j[1].known);
  EXPECT_FALSE(j[2].known) << "nothing found for either position";
  EXPECT_FALSE(j[3].known) << "the mate is known, the position before it not";
}

}  // namespace
