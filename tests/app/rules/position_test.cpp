// Making moves: what each kind of move does to the board, the rights and the
// clocks, seen in the FEN that follows.
#include "app/rules/position.h"

#include <gtest/gtest.h>

namespace {

// Loads a position from FEN, plays one coordinate move with After and compares the FEN that comes
// out, so board, side, castling rights, en passant square and both counters are checked in one
// string. FromFen returns an empty string on success and the reason on refusal.
TEST(RulesPosition, StartsAtTheStandardPosition) {
  EXPECT_EQ(rules::Position().Fen(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
}

TEST(RulesPosition, FromFenRefusesWithTheReaderReasonAndKeepsThePosition) {
  rules::Position p;
  // p already holds the start position, so comparing it with a fresh Position shows that the
  // refused FEN changed nothing in it.
  EXPECT_EQ(rules::Position::FromFen("8/8/8/8/8/8/8/8 w - - 0 1", p), "White has no king");
  EXPECT_EQ(p.Fen(), rules::Position().Fen());
}

TEST(RulesPosition, AfterAMove) {
  struct Case {
    const char* what;
    const char* fen;
    const char* move;
    const char* after;
  };
  // The last two fields count half-moves since a capture or pawn move, and full moves, which grow
  // only after Black: black castling turns 3 9 into 4 10, while White's promotion turns 5 40 into
  // 0 40. Taking a8 from a1 costs each side a right, KQkq to Kk.
  const Case cases[] = {
      {"double step sets en passant", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4",
       "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"},
      {"en passant takes the pawn behind", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6",
       "4k3/8/3P4/8/8/8/8/4K3 b - - 0 1"},
      {"black en passant", "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", "d4e3", "4k3/8/8/8/8/4p3/8/4K3 w - - 0 2"},
      {"short castling moves the rook", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 3 9", "e1g1",
       "r3k2r/8/8/8/8/8/8/R4RK1 b kq - 4 9"},
      {"long castling moves the rook", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 3 9", "e8c8",
       "2kr3r/8/8/8/8/8/8/R3K2R w KQ - 4 10"},
      {"a rook move loses its side", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "h1h5",
       "r3k2r/8/8/7R/8/8/8/R3K3 b Qkq - 1 1"},
      {"a taken rook takes its right", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "a1a8",
       "R3k2r/8/8/8/8/8/8/4K2R b Kk - 0 1"},
      {"under-promotion", "8/4P3/8/8/8/8/k7/4K3 w - - 5 40", "e7e8n", "4N3/8/8/8/8/8/k7/4K3 b - - 0 40"},
      {"black promotion with capture", "4k3/8/8/8/8/8/6p1/4K2R b K - 0 1", "g2h1q", "4k3/8/8/8/8/8/8/4K2q w - - 0 2"},
      {"no letter makes a queen", "8/4P3/8/8/8/8/k7/4K3 w - - 0 1", "e7e8", "4Q3/8/8/8/8/8/k7/4K3 b - - 0 1"},
  };
  for (const Case& c : cases) {
    rules::Position p;
    ASSERT_EQ(rules::Position::FromFen(c.fen, p), "") << c.what;
    EXPECT_EQ(p.After(*rules::ParseCoordinates(c.move)).Fen(), c.after) << c.what;
  }
}

}  // namespace
