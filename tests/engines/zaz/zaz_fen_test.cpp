// Set-up from FEN: the position's rights and clocks come out through the
// engine's own history mechanisms; malformed text is refused untouched.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engines/zaz/zaz_engine.h"
#include "tests/engines/zaz/zaz_test_util.h"

namespace {

using zaz::i64;

TEST(ZazFen, RoundTripsThroughGetFen) {
  // Each string must come back character for character, so all six fields are compared at once. In
  // the last one the en-passant capture e4xd3 would clear both pawns from the fourth rank and
  // expose the king on a4 to the queen on h4; the capture is illegal, yet d3 is still expected in
  // the output.
  const char* fens[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "r3k2r/8/8/8/8/8/8/R3K2R b Kq - 5 40",
      "r3k2r/8/8/8/8/8/8/R3K2R w Qk - 0 1",
      "4k3/8/8/8/8/8/8/4K3 b - - 99 120",
      "rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3",
      "rnbqkbnr/pppp1ppp/8/8/3Pp3/8/PPP1PPPP/RNBQKBNR b KQkq d3 0 2",
      "8/8/8/8/k2Pp2Q/8/8/3K4 b - d3 0 1",
  };
  for (const char* fen : fens) {
    zaz::ZAZ z;
    zaztest::SetUp(z, fen);
    EXPECT_EQ(z.GetFen(), fen);
  }
  zaz::ZAZ z;
  // A ZAZ that was never set up already stands in the initial position, which is why the first
  // string doubles as its expected FEN.
  EXPECT_EQ(z.GetFen(), fens[0]);
  zaztest::Play(z, {"e2e4", "c7c5", "g1f3"});
  // The clock reads 1 because c7c5 restarted it and g1f3 then counted one half-move; the move
  // number is 2 because Black has yet to answer White's second move.
  EXPECT_EQ(z.GetFen(), "rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2");
}

// The two clocks may be left out only together: four fields are accepted here, while five are
// refused in the malformed cases below.
TEST(ZazFen, FourFieldsMeanClocksZeroAndOne) {
  zaz::ZAZ z;
  zaztest::SetUp(z, "4k3/8/8/8/8/8/8/4K3 w - -");
  EXPECT_EQ(z.GetFen(), "4k3/8/8/8/8/8/8/4K3 w - - 0 1");
}

TEST(ZazFen, RightsAndClocksReachTheRules) {
  zaz::ZAZ z;
  zaztest::SetUp(z, "r3k2r/8/8/8/8/8/8/R3K2R w Kq - 42 30");
  // The result encodes the sides still open: 2 is the king side alone, 1 the queen side alone, 0
  // neither. "Kq" therefore gives White 2 and Black 1.
  EXPECT_EQ(z.CalcCastling(zaz::WHITE), 2);
  EXPECT_EQ(z.CalcCastling(zaz::BLACK), 1);
  EXPECT_EQ(z.FiftyMoveCnt(), 42);
  // The position counts itself once, although a clock of 42 implies earlier half-moves that the
  // FEN cannot supply.
  EXPECT_EQ(z.Repetition(false), 1);
  EXPECT_EQ(z.player, zaz::WHITE);
  const auto legal = zaztest::LegalMoves(z);
  EXPECT_NE(std::find(legal.begin(), legal.end(), "e1g1"), legal.end());
  EXPECT_EQ(std::find(legal.begin(), legal.end(), "e1c1"), legal.end());
  zaztest::Play(z, {"a1b1"});
  EXPECT_EQ(z.FiftyMoveCnt(), 43);
  const auto black = zaztest::LegalMoves(z);
  // The rook now on b1 attacks b8, but that does not forbid castling: only the rook crosses b8,
  // while the king passes d8 and lands on c8.
  EXPECT_NE(std::find(black.begin(), black.end(), "e8c8"), black.end());
  EXPECT_EQ(std::find(black.begin(), black.end(), "e8g8"), black.end());

  // The same object is set up again with the same pieces, so rights and count left over from the
  // first set-up would show here. Kings and rooks on their home squares give no right by
  // themselves.
  zaztest::SetUp(z, "r3k2r/8/8/8/8/8/8/R3K2R b - - 0 1");
  EXPECT_EQ(z.CalcCastling(zaz::WHITE), 0);
  EXPECT_EQ(z.CalcCastling(zaz::BLACK), 0);
  EXPECT_EQ(z.FiftyMoveCnt(), 0);
  EXPECT_EQ(z.player, zaz::BLACK);
}

// The referee's fifty-move count restarts at a castling move; the FEN's
// clock, which only pawn moves and captures restart, runs on.
TEST(ZazFen, CastlingKeepsTheFenClockButRestartsTheFiftyMoveCount) {
  struct Case {
    const char* fen;
    std::vector<std::string> moves;
    i64 clock;
    i64 fifty;
  };
  // In the second case the clock runs 40, 41, 42, while the count drops to 0 at e1g1 and reaches 1
  // with a8b8. In the third and fourth a capture or a pawn move comes last, so both end at 0. In
  // the fifth the promotion restarts both as a pawn move, and e8d7 makes them 1.
  const Case cases[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 40 1", {"e1g1"}, 41, 0},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 40 1", {"e1g1", "a8b8"}, 42, 1},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 40 1", {"e1c1", "e8g8", "d1d8", "f8d8"}, 0, 0},
      {"r3k2r/p7/8/8/8/8/8/R3K2R b KQkq - 12 1", {"e8c8", "h1h2", "a7a5"}, 0, 0},
      {"4k3/1P6/8/8/8/8/8/4K3 w - - 30 1", {"b7b8q", "e8d7"}, 1, 1},
      {"r3k2r/8/8/8/8/8/8/R3K2R w - - 40 1", {}, 40, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    zaz::ZAZ z;
    zaztest::SetUp(z, c.fen);
    for (const std::string& m : c.moves) ASSERT_NE(z.DoMoveByStr(m), "") << m;
    EXPECT_EQ(z.HalfMoveClock(), c.clock);
    EXPECT_EQ(z.FiftyMoveCnt(), c.fifty);
    std::istringstream fields(z.GetFen());
    std::string field;
    // Five reads leave the fifth field, the half-move clock, in the string; the first four are
    // overwritten on the way.
    for (int i = 0; i < 5; ++i) fields >> field;
    EXPECT_EQ(field, std::to_string(c.clock)) << z.GetFen();
  }
}

TEST(ZazFen, EnPassantSquareAllowsTheCaptureOnce) {
  zaz::ZAZ z;
  zaztest::SetUp(z, "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
  auto legal = zaztest::LegalMoves(z);
  EXPECT_NE(std::find(legal.begin(), legal.end(), "e5d6"), legal.end());
  zaztest::SetUp(z, "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1");
  legal = zaztest::LegalMoves(z);
  EXPECT_EQ(std::find(legal.begin(), legal.end(), "e5d6"), legal.end());
  // The six moves are the king's five (d1, f1, d2, e2, f2) and e5e6; a leftover en-passant right
  // from the previous set-up would make it seven.
  EXPECT_EQ(z.Perft(1), 6);
}

TEST(ZazFen, SetUpIsOutsideTheLibraryAndCannotBeTakenBack) {
  ZazEngine e;
  zaztest::SetUp(e.zaz, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 7 12");
  EXPECT_LT(e.zaz.bookLimit, e.zaz.stackIndex);
  EXPECT_EQ(e.stackIndex(), 1);
  // Taken before the library is asked and any move is undone, so the later comparisons cover both.
  const auto start = zaztest::Take(e.zaz);
  const std::string fen = e.zaz.GetFen();
  EXPECT_EQ(e.zaz.FindOpeningMove(), "");
  EXPECT_FALSE(e.zaz.bookFound);
  EXPECT_EQ(e.zaz.GetFen(), fen);

  // Nothing has been played since the set-up, so this undo has to leave the state as it is.
  e.UndoMove();
  EXPECT_TRUE(zaztest::SameState(start, zaztest::Take(e.zaz)));
  e.MakeMove(7, 6);  // h1g1
  EXPECT_EQ(e.stackIndex(), 2);
  EXPECT_EQ(e.zaz.CalcCastling(zaz::WHITE), 1);
  e.UndoMove();
  // The first undo takes back h1g1 and restores the king-side right; this second one meets the
  // set-up position and must stop there.
  e.UndoMove();
  EXPECT_TRUE(zaztest::SameState(start, zaztest::Take(e.zaz)));
  EXPECT_EQ(e.zaz.GetFen(), fen);
}

TEST(ZazFen, MalformedTextIsRefusedAndThePositionKept) {
  struct Case {
    const char* fen;
    const char* message;  // a part of the expected message
  };
  // Most cases break a single rule of an otherwise valid FEN. With the king on f1 the Q right
  // fails despite the rook on a1. A pawn still on d7 rules out a double step to d5, so d6 is
  // refused; so is d6 with a clock of 3, since a pawn move leaves it at 0. The last case has 8 + 8
  // + 1 = 17 black pieces.
  const Case cases[] = {
      {"", "fields"},
      {"4k3/8/8/8/8/8/8/4K3 w -", "fields"},
      {"4k3/8/8/8/8/8/8/4K3 w - - 0", "fields"},
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1 extra", "fields"},
      {"4k3/8/8/8/8/8/8/4X3 w - - 0 1", "piece letter"},
      {"4k3/8/8/8/8/8/8/4K30 w - - 0 1", "empty-square count"},
      {"4k3/8/8/8/8/8/8/4K2 w - - 0 1", "squares"},
      {"4k3/8/8/8/8/8/8/4K4 w - - 0 1", "squares"},
      {"4k3/9/8/8/8/8/8/4K3 w - - 0 1", "empty-square count"},
      {"4k3/8/8/8/8/8/4K3 w - - 0 1", "ranks"},
      {"4k3/8/8/8/8/8/8/8/4K3 w - - 0 1", "ranks"},
      {"8/8/8/8/8/8/8/4K3 w - - 0 1", "Black has no king"},
      {"4k3/8/8/8/8/8/8/8 w - - 0 1", "White has no king"},
      {"4k3/8/8/8/8/8/8/3KK3 w - - 0 1", "more than one king"},
      {"4k3/8/8/8/8/8/8/4K3 x - - 0 1", "side to move"},
      {"4k2R/8/8/8/8/8/8/4K3 w - - 0 1", "not to move, is in check"},
      {"4k3/8/8/8/8/8/8/4K2r b - - 0 1", "not to move, is in check"},
      {"P3k3/8/8/8/8/8/8/4K3 w - - 0 1", "pawn"},
      {"4k3/8/8/8/8/8/8/p3K3 w - - 0 1", "pawn"},
      {"4k3/8/8/8/8/8/8/4K3 w K - 0 1", "castling right"},
      {"4k3/8/8/8/8/8/8/R4K1R w Q - 0 1", "castling right"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KX - 0 1", "castling letter"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KK - 0 1", "twice"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d3 0 1", "en-passant"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - e6 0 1", "en-passant"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d9 0 1", "en-passant"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6x 0 1", "en-passant"},
      {"4k3/3p4/8/3pP3/8/8/8/4K3 w - d6 0 1", "en-passant"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 3 1", "half-move clock"},
      {"4k3/8/8/8/8/8/8/4K3 w - - -1 1", "half-move clock"},
      {"4k3/8/8/8/8/8/8/4K3 w - - 100000 1", "half-move clock"},
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 x", "full-move"},
      {"qqqqkqqq/qqqqqqqq/q7/8/8/8/8/4K3 w - - 0 1", "more than 16"},
  };
  for (const Case& c : cases) {
    zaz::ZAZ z;
    // Two moves are played first so that a refusal which fell back to the initial position, or
    // lost the history, would be noticed.
    zaztest::Play(z, {"e2e4", "e7e5"});
    const auto before = zaztest::Take(z);
    const std::string fenBefore = z.GetFen();
    std::string error;
    EXPECT_FALSE(z.SetupFen(c.fen, error)) << c.fen;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.fen << ": " << error;
    EXPECT_TRUE(zaztest::SameState(before, zaztest::Take(z))) << c.fen;
    EXPECT_EQ(z.GetFen(), fenBefore) << c.fen;
    EXPECT_EQ(z.firstSlot, 1) << c.fen;
  }
}

}  // namespace
