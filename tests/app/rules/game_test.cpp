// A game's moves and the counts behind its draws.
#include "app/rules/game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "tests/app/rules/repetition_cases.h"

namespace {

// Plays short move lists and checks what a game derives from its history: the occurrences of the
// current position, the reversible half-moves, and both again after moves are taken back. Play
// stops at the first refused move with a fatal failure, which callers pass on through
// ASSERT_NO_FATAL_FAILURE. The count of occurrences includes the present one, so a new game stands
// at 1.
rules::Move M(const char* coordinates) { return *rules::ParseCoordinates(coordinates); }

void Play(rules::Game& g, const std::vector<const char*>& moves) {
  for (const char* m : moves) ASSERT_TRUE(g.Play(M(m))) << m;
}

TEST(RulesGame, RefusesAnIllegalMoveAndChangesNothing) {
  rules::Game g;
  ASSERT_NO_FATAL_FAILURE(Play(g, {"e2e4"}));
  // After e2e4 the square e2 is empty, and e7e4 would be three steps for a pawn.
  EXPECT_FALSE(g.Play(M("e2e4")));
  EXPECT_FALSE(g.Play(M("e7e4")));
  EXPECT_EQ(g.Plies(), 1u);
  // The FEN names e3 although no black pawn can capture there; repetition counts only a legal
  // capture.
  EXPECT_EQ(g.Current().Fen(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
}

TEST(RulesGame, CountsOccurrencesOfThePosition) {
  rules::Game g;
  EXPECT_EQ(g.RepetitionCount(), 1);
  const std::pair<const char*, int> steps[] = {
      {"g1f3", 1}, {"g8f6", 1}, {"f3g1", 1}, {"f6g8", 2},  // the start again
      {"g1f3", 2},                                         // the position after 1.Nf3 again
      {"g8f6", 2}, {"f3g1", 2}, {"f6g8", 3},
  };
  for (const auto& [move, count] : steps) {
    ASSERT_TRUE(g.Play(M(move))) << move;
    EXPECT_EQ(g.RepetitionCount(), count) << move;
  }
  EXPECT_EQ(g.ReversibleMoveCount(), 8);
}

// The same position: the same side to move, the same pieces on the same
// squares, the same castling rights and the same legal en-passant capture.
TEST(RulesGame, RepetitionsAreOfTheSamePosition) {
  for (const rules_test::RepetitionCase& c : rules_test::RepetitionCases()) {
    rules::Position start;
    if (*c.fen != '\0') {
      ASSERT_EQ(rules::Position::FromFen(c.fen, start), "") << c.what;
    }
    rules::Game g(start);
    ASSERT_NO_FATAL_FAILURE(Play(g, c.moves)) << c.what;
    EXPECT_EQ(g.RepetitionCount(), c.count) << c.what;
  }
}

TEST(RulesGame, TakeBackRestoresPositionAndCounts) {
  rules::Game g;
  ASSERT_NO_FATAL_FAILURE(Play(g, {"g1f3", "g8f6", "f3g1", "f6g8", "e2e4"}));
  EXPECT_EQ(g.ReversibleMoveCount(), 0);
  // The pawn move had set the count to 0, so the 4 from before it must come back, not be counted
  // on from zero.
  ASSERT_TRUE(g.TakeBack());
  EXPECT_EQ(g.ReversibleMoveCount(), 4);
  EXPECT_EQ(g.RepetitionCount(), 2);
  EXPECT_EQ(g.Current().Fen(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 4 3");
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(g.TakeBack());
  EXPECT_FALSE(g.TakeBack());
  EXPECT_EQ(g.Plies(), 0u);
  EXPECT_EQ(g.RepetitionCount(), 1);
}

TEST(RulesGame, ASetUpClockStartsTheFiftyMoveCount) {
  rules::Position start;
  ASSERT_EQ(rules::Position::FromFen("4k3/8/8/8/8/8/8/4K1N1 w - - 97 60", start), "");
  rules::Game g(start);
  // The clock of the FEN stands for moves the game itself does not hold.
  EXPECT_EQ(g.ReversibleMoveCount(), 97);
  ASSERT_NO_FATAL_FAILURE(Play(g, {"g1f3"}));
  EXPECT_EQ(g.ReversibleMoveCount(), 98);
}

}  // namespace
