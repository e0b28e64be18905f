// Which material can never mate, on a table of positions.
#include "app/rules/dead_position.h"

#include <gtest/gtest.h>

namespace {

// Sets up each position of a table from its FEN and compares the verdict on its material with the
// expected flag. Bare kings, a single minor piece, or bishops that all stand on one square colour
// are dead. Bishops on both colours, a knight together with another minor piece, and a pawn, rook
// or queen keep the game alive.
TEST(RulesDeadPosition, ToldByTheMaterialLeft) {
  struct Case {
    const char* what;
    const char* fen;
    bool dead;
  };
  // Bishops are told apart by square, not by owner: c8 and f1 are both light, so dead; b8 is dark,
  // so with f1 it is not.
  const Case cases[] = {
      {"bare kings", "8/8/4k3/8/8/3K4/8/8 w - - 0 1", true},
      {"king and knight against king", "8/8/4k3/8/8/3K4/8/6n1 w - - 0 1", true},
      {"king and bishop against king", "8/8/4k3/8/8/3K4/8/5B2 b - - 0 1", true},
      {"a bishop each, same colour", "2b5/8/4k3/8/8/3K4/8/5B2 w - - 0 1", true},
      {"three bishops, all on light squares", "8/8/4k3/8/B7/3K4/6B1/5b2 w - - 0 1", true},
      {"a bishop each, opposite colours", "1b6/8/4k3/8/8/3K4/8/5B2 w - - 0 1", false},
      {"two bishops of one side on both colours", "8/8/4k3/8/8/3K4/8/2B2B2 w - - 0 1", false},
      {"two knights", "8/8/4k3/8/8/3K4/8/1N4N1 w - - 0 1", false},
      {"a knight each", "8/8/4k3/6n1/8/3K4/8/1N6 w - - 0 1", false},
      {"knight against bishop", "8/8/4k3/6b1/8/3K4/8/1N6 w - - 0 1", false},
      {"bishop and knight", "8/8/4k3/8/8/3K4/8/1N3B2 w - - 0 1", false},
      {"a pawn", "8/8/4k3/8/8/3K4/7P/8 w - - 0 1", false},
      {"a rook", "8/8/4k3/8/8/3K4/8/7r w - - 0 1", false},
      {"a queen", "8/8/4k3/8/8/3K4/8/7Q w - - 0 1", false},
      {"the start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", false},
  };
  for (const Case& c : cases) {
    rules::Position p;
    ASSERT_EQ(rules::Position::FromFen(c.fen, p), "") << c.what;
    EXPECT_EQ(rules::IsDeadPosition(p), c.dead) << c.what;
  }
}

}  // namespace
