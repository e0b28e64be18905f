// SAN of single moves: each rule of the notation on a position that needs it.
#include "app/rules/san.h"

#include <gtest/gtest.h>

namespace {

// Sets up a position from FEN, passes one coordinate move to ToSan and compares the notation. The
// table covers plain moves, captures, disambiguation, castling, promotion, check and mate; the
// second test covers moves the position does not allow.
TEST(RulesSan, WritesEachKindOfMove) {
  struct Case {
    const char* what;
    const char* fen;
    const char* move;
    const char* san;
  };
  // A rival counts only if it can legally reach the target. For a1d1 the h1 rook is blocked by its
  // own king, so Rd1 is enough; the e2 knight is pinned by the e8 rook, so Nc3 is enough. The file
  // is preferred, then the rank, then both: for a1b2 the queen on a3 shares the file and the one
  // on c1 the rank, which leaves Qa1b2.
  const Case cases[] = {
      {"pawn push", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4", "e4"},
      {"knight", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "g1f3", "Nf3"},
      {"pawn capture", "4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", "exd5"},
      {"en passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "exd6"},
      {"black en passant", "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", "d4e3", "dxe3"},
      {"file disambiguation", "4k3/8/8/8/8/8/8/R4R1K w - - 0 1", "a1d1", "Rad1"},
      {"blocked rival needs none", "4k3/8/8/8/8/8/8/R3K2R w - - 0 1", "a1d1", "Rd1"},
      {"file first when the rival shares neither", "4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "b1d2", "Nbd2"},
      {"rank disambiguation", "4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "a1a3", "R1a3"},
      {"rank when the file is shared", "4k3/8/8/8/8/8/Q1Q5/Q3K3 w - - 0 1", "a1b1", "Q1b1"},
      {"square disambiguation", "4k3/8/8/8/8/Q7/8/Q1Q4K w - - 0 1", "a1b2", "Qa1b2"},
      {"pinned rival needs none", "4r1k1/8/8/8/8/8/4N3/1N2K3 w - - 0 1", "b1c3", "Nc3"},
      {"capture with piece", "4k3/8/8/3q4/8/8/8/3RK3 w - - 0 1", "d1d5", "Rxd5"},
      {"disambiguated capture", "4k3/8/8/3q4/8/2N1N3/8/4K3 w - - 0 1", "e3d5", "Nexd5"},
      {"short castling", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "O-O"},
      {"long castling", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", "O-O-O"},
      {"queen promotion", "8/4P3/8/8/8/8/k7/4K3 w - - 0 1", "e7e8q", "e8=Q"},
      {"knight promotion", "8/4P3/8/8/8/8/k7/4K3 w - - 0 1", "e7e8n", "e8=N"},
      {"capturing promotion with check", "3r2k1/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7d8q", "exd8=Q+"},
      {"black under-promotion with check", "4k3/8/8/8/8/8/p7/2K5 b - - 0 1", "a2a1r", "a1=R+"},
      {"check", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a8", "Ra8+"},
      {"mate", "6k1/5ppp/8/8/8/8/8/R3K3 w - - 0 1", "a1a8", "Ra8#"},
      {"castling gives check", "5k2/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", "O-O+"},
      {"en passant with check", "8/2k5/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "exd6+"},
      {"promotion that mates", "k7/4P3/1K6/8/8/8/8/8 w - - 0 1", "e7e8q", "e8=Q#"},
  };
  for (const Case& c : cases) {
    rules::Position p;
    ASSERT_EQ(rules::Position::FromFen(c.fen, p), "") << c.what;
    EXPECT_EQ(rules::ToSan(p, *rules::ParseCoordinates(c.move)), c.san) << c.what;
  }
}

TEST(RulesSan, IsEmptyForAMoveThatIsNotLegal) {
  const rules::Position start;
  EXPECT_EQ(rules::ToSan(start, *rules::ParseCoordinates("e2e5")), "");
  // This move fits the board but belongs to Black while White is to move, and the form without
  // check marks must refuse it too.
  EXPECT_EQ(rules::ToSanWithoutCheck(start, *rules::ParseCoordinates("e7e5")), "");
}

}  // namespace
