// A game's moves and the counts behind its draws.
#include "app/rules/game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

rules::Move M(const char* coordinates) { return *rules::ParseCoordinates(coordinates); }

void Play(rules::Game& g, const std::vector<const char*>& moves) {
  for (const char* m : moves) ASSERT_TRUE(g.Play(M(m))) << m;
}

TEST(RulesGame, RefusesAnIllegalMoveAndChangesNothing) {
  rules::Game g;
  ASSERT_NO_FATAL_FAILURE(Play(g, {"e2e4"}));
  EXPECT_FALSE(g.Play(M("e2e4")));
  EXPECT_FALSE(g.Play(M("e7e4")));
  EXPECT_EQ(g.Plies(), 1u);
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
  struct Case {
    const char* what;
    const char* fen;  // "" for the standard start
    std::vector<const char*> moves;
    int count;  // at the end
  };
  const std::vector<const char*> kingsAround = {"c7c5", "a5a4", "e8d8", "a4a5", "d8e8", "a5a4", "e8d8", "a4a5", "d8e8"};
  const Case cases[] = {
      {"rooks out and back: the first position still had its castling rights",
       "",
       {"g1f3", "g8f6", "h1g1", "h8g8", "g1h1", "g8h8", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"},
       2},
      {"kings out and back lose their rights on the first step",
       "",
       {"e2e4", "e7e5", "e1e2", "e8e7", "e2e1", "e7e8", "e1e2", "e8e7", "e2e1", "e7e8"},
       2},
      {"two rooks that changed places leave the position as it was",
       "4k3/8/8/8/8/8/8/R1R1K3 w - - 0 1",
       {"a1a2", "e8d8", "c1a1", "d8e8", "a2c2", "e8d8", "c2c1", "d8e8", "a1a2", "e8d8", "c1a1", "d8e8", "a2c2", "e8d8",
        "c2c1", "d8e8"},
       3},
      {"an en-passant capture possible the first time only",
       "",
       {"e2e4", "g8f6", "e4e5", "d7d5", "g1f3", "f6g8", "f3g1", "g8f6", "g1f3", "f6g8", "f3g1", "g8f6"},
       2},
      {"a pinned pawn cannot take en passant", "4k3/2p5/8/KP5r/8/8/8/8 b - - 0 1", kingsAround, 3},
      {"without the pin it can", "4k3/2p5/8/KP6/8/8/8/8 b - - 0 1", kingsAround, 2},
  };
  for (const Case& c : cases) {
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
  EXPECT_EQ(g.ReversibleMoveCount(), 97);
  ASSERT_NO_FATAL_FAILURE(Play(g, {"g1f3"}));
  EXPECT_EQ(g.ReversibleMoveCount(), 98);
}

}  // namespace
