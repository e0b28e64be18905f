// The FEN reader every engine uses: exact reasons for refused texts, the
// record left alone on a refusal, and round trips through WriteFen.
#include <gtest/gtest.h>

#include <string>

#include "engines/common/fen_position.h"
#include "engines/common/square_name.h"

namespace {

// The four castling letters are cut to K and q, so a right stored under the wrong colour or side
// shows up. The pieces on a1 and e8 differ in case, so a board filled upside down fails too: the
// text starts with rank 8, and a1 comes from its last rank. An empty square reads as '.'.
TEST(ReadFen, FillsTheRecord) {
  chess::FenPosition p;
  ASSERT_EQ(chess::ReadFen("r3k2r/8/8/3pP3/8/8/8/R3K2R w Kq d6 0 12", p), "");
  EXPECT_EQ(p.At(chess::ParseSquare("a1")), 'R');
  EXPECT_EQ(p.At(chess::ParseSquare("e8")), 'k');
  EXPECT_EQ(p.At(chess::ParseSquare("d5")), 'p');
  EXPECT_EQ(p.At(chess::ParseSquare("e4")), '.');
  EXPECT_TRUE(p.whiteToMove);
  EXPECT_TRUE(p.whiteShortCastle);
  EXPECT_FALSE(p.whiteLongCastle);
  EXPECT_FALSE(p.blackShortCastle);
  EXPECT_TRUE(p.blackLongCastle);
  EXPECT_EQ(p.enPassant, chess::ParseSquare("d6"));
  EXPECT_EQ(p.halfMoveClock, 0);
  EXPECT_EQ(p.fullMoveNumber, 12);
}

// Reads each text and writes it again, which must give the canonical form. Extra spaces go,
// castling letters come back in the order KQkq ("qkQK" is accepted), missing clocks become "0 1",
// and a full-move number of 0 is read as 1. The row with 1000 and 100000 shows that the limits
// themselves are still accepted.
TEST(ReadFen, RoundTripsThroughWriteFen) {
  struct Case {
    const char* text;
    // nullptr means that the text must come back character for character.
    const char* written;
  };
  const Case cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", nullptr},
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", nullptr},
      {"rnbqkbnr/pppp1ppp/8/8/3Pp3/8/PPP1PPPP/RNBQKBNR b KQkq d3 0 2", nullptr},
      {"4k3/8/8/8/8/8/8/4K3 b - - 1000 100000", nullptr},
      {"4k3/8/8/8/8/8/8/4K3 w - -", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
      {"  4k3/8/8/8/8/8/8/4K3   w  -  -  3  0 ", "4k3/8/8/8/8/8/8/4K3 w - - 3 1"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w qkQK - 0 1", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"},
  };
  for (const Case& c : cases) {
    chess::FenPosition p;
    ASSERT_EQ(chess::ReadFen(c.text, p), "") << c.text;
    EXPECT_EQ(chess::WriteFen(p), c.written != nullptr ? c.written : c.text);
  }
}

TEST(WriteFen, ClocksPastTheReadersLimitsAreWrittenAsTheLimits) {
  chess::FenPosition p;
  ASSERT_EQ(chess::ReadFen("4k3/8/8/8/8/8/8/4K3 b - - 0 1", p), "");
  // The fields are set directly because ReadFen refuses such values: a half-move clock of 1001
  // never gets into a record through it.
  p.halfMoveClock = chess::kMaxHalfMoveClock + 1;
  p.fullMoveNumber = chess::kMaxFullMoveNumber + 7;
  const std::string text = chess::WriteFen(p);
  EXPECT_EQ(text, "4k3/8/8/8/8/8/8/4K3 b - - 1000 100000");
  // This is what the clamping is for: without it WriteFen would give a text with 1001, which the
  // reader turns down.
  EXPECT_EQ(chess::ReadFen(text, p), "");
}

// Each text is refused with one exact reason, and the record passed in must keep the position it
// held before. The reasons quote the offending letter, square or number, so a change of wording in
// the reader has to be made here as well.
TEST(ReadFen, RefusesWithTheReasonAndLeavesTheRecordAlone) {
  struct Case {
    const char* text;
    const char* reason;
  };
  // Ranks are counted from 8 downwards, so the second group of a placement is rank 7. "4K2" makes
  // 4 + 1 + 2 = 7 squares and "4K4" makes 9; a trailing slash opens an empty ninth rank. The
  // sixteen-piece limit is passed by 8 + 8 + 1 = 17. An en-passant square needs the rank that fits
  // the side to move, an enemy pawn that has just passed it and an empty square behind, so a pawn
  // still on d7 rules out d6. A double step also resets the half-move clock, hence the refusal of
  // a 3.
  const Case cases[] = {
      {"", "FEN needs 4 or 6 fields, found 0"},
      {"4k3/8/8/8/8/8/8/4K3 w -", "FEN needs 4 or 6 fields, found 3"},
      {"4k3/8/8/8/8/8/8/4K3 w - - 0", "FEN needs 4 or 6 fields, found 5"},
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1 extra", "FEN needs 4 or 6 fields, found 7"},
      {"4k3/8/8/8/8/8/8/4X3 w - - 0 1", "bad piece letter 'X'"},
      {"4k3/9/8/8/8/8/8/4K3 w - - 0 1", "rank 7 has the empty-square count '9', not 1 to 8"},
      {"4k3/8/8/8/8/8/8/4K30 w - - 0 1", "rank 1 has the empty-square count '0', not 1 to 8"},
      {"4k3/8/8/8/8/8/8/4K2 w - - 0 1", "rank 1 has 7 squares, not 8"},
      {"4k3/8/8/8/8/8/7/4K3 w - - 0 1", "rank 2 has 7 squares, not 8"},
      {"4k3/8/8/8/8/8/8/4K4 w - - 0 1", "rank 1 has more than 8 squares"},
      {"4k3/8/8/8/8/8/4K3 w - - 0 1", "FEN placement has 7 ranks, not 8"},
      {"4k3/8/8/8/8/8/8/8/4K3 w - - 0 1", "FEN placement has 9 ranks, not 8"},
      // Read as eight ranks, the pawns of the ninth would stand on rank 1.
      {"rnbqkbnr/pppppppp/8/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "FEN placement has 9 ranks, not 8"},
      {"4k3/8/8/8/8/8/8/4K3/ w - - 0 1", "FEN placement has 9 ranks, not 8"},
      {"4k3 w - - 0 1", "FEN placement has 1 rank, not 8"},
      {"4k3/8/8//8/8/8/4K3 w - - 0 1", "rank 5 has 0 squares, not 8"},
      {"8/8/8/8/8/8/8/4K3 w - - 0 1", "Black has no king"},
      {"4k3/8/8/8/8/8/8/8 w - - 0 1", "White has no king"},
      {"4k3/8/8/8/8/8/8/3KK3 w - - 0 1", "White has more than one king"},
      {"qqqqkqqq/qqqqqqqq/q7/8/8/8/8/4K3 w - - 0 1", "Black has more than 16 pieces"},
      {"P3k3/8/8/8/8/8/8/4K3 w - - 0 1", "pawn on the first or last rank"},
      {"4k3/8/8/8/8/8/8/p3K3 w - - 0 1", "pawn on the first or last rank"},
      {"4k3/8/8/8/8/8/8/4K3 x - - 0 1", "side to move must be w or b"},
      {"4k3/8/8/8/8/8/8/4K3 white - - 0 1", "side to move must be w or b"},
      {"4k3/8/8/8/8/8/8/4K3 w K - 0 1", "castling right 'K' without king and rook at home"},
      {"4k3/8/8/8/8/8/8/R4K1R w Q - 0 1", "castling right 'Q' without king and rook at home"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KX - 0 1", "bad castling letter 'X'"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KK - 0 1", "castling letter 'K' given twice"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d3 0 1", "impossible en-passant square 'd3'"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - e6 0 1", "impossible en-passant square 'e6'"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d9 0 1", "impossible en-passant square 'd9'"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6x 0 1", "impossible en-passant square 'd6x'"},
      {"4k3/3p4/8/3pP3/8/8/8/4K3 w - d6 0 1", "impossible en-passant square 'd6'"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 3 1", "en-passant square with a half-move clock of 3"},
      {"4k3/8/8/8/8/8/8/4K3 w - - -1 1", "bad half-move clock '-1'"},
      {"4k3/8/8/8/8/8/8/4K3 w - - 1001 1", "bad half-move clock '1001'"},
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 x", "bad full-move number 'x'"},
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 100001", "bad full-move number '100001'"},
      {"4k2R/8/8/8/8/8/8/4K3 w - - 0 1", "Black, not to move, is in check"},
      {"4k3/8/8/8/8/8/8/4K2r b - - 0 1", "White, not to move, is in check"},
      {"4k3/3P4/8/8/8/8/8/4K3 w - - 0 1", "Black, not to move, is in check"},
  };
  for (const Case& c : cases) {
    chess::FenPosition p;
    // The record first takes a valid position that differs from the refused texts in placement,
    // side and clocks, so that even a partly stored refusal would change what WriteFen gives.
    ASSERT_EQ(chess::ReadFen("7k/8/8/8/8/8/8/K7 b - - 4 9", p), "");
    const std::string before = chess::WriteFen(p);
    EXPECT_EQ(chess::ReadFen(c.text, p), c.reason) << c.text;
    EXPECT_EQ(chess::WriteFen(p), before) << c.text;
  }
}

// Asks for one square and one attacking colour at a time. The negative rows matter as much as the
// positive: a pawn on d2 attacks e3 but not d3 in front of it, a black pawn on d7 attacks down to
// e6 and counts for Black only, a knight on b1 reaches c3 but not b3, and a pawn on a4 shuts the
// a-file to the rook on a1.
TEST(Attacked, SeesEveryPieceKindAndStopsAtBlockers) {
  struct Case {
    const char* fen;
    const char* square;
    bool byWhite;
    bool attacked;
  };
  const Case cases[] = {
      {"4k3/8/8/8/8/8/3P4/4K3 w - - 0 1", "e3", true, true},  // pawn, forwards only
      {"4k3/8/8/8/8/8/3P4/4K3 w - - 0 1", "d1", true, true},  // the king
      {"4k3/8/8/8/8/8/3P4/4K3 w - - 0 1", "d3", true, false}, {"4k3/3p4/8/8/8/8/8/4K3 w - - 0 1", "e6", false, true},
      {"4k3/3p4/8/8/8/8/8/4K3 w - - 0 1", "e8", true, false}, {"4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", "c3", true, true},
      {"4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", "b3", true, false}, {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a8", true, true},
      {"4k3/8/8/8/P7/8/8/R3K3 w - - 0 1", "a8", true, false},  // blocked
      {"4k3/8/8/8/8/8/8/B3K3 w - - 0 1", "h8", true, true},   {"4k3/8/8/8/8/8/8/B3K3 w - - 0 1", "a8", true, false},
      {"4k3/8/8/8/8/8/8/Q3K3 w - - 0 1", "a8", true, true},   {"4k3/8/8/8/8/8/8/Q3K3 w - - 0 1", "h8", true, true},
      {"4k3/8/8/8/8/8/8/Q3K3 w - - 0 1", "b3", true, false},
  };
  for (const Case& c : cases) {
    chess::FenPosition p;
    ASSERT_EQ(chess::ReadFen(c.fen, p), "") << c.fen;
    EXPECT_EQ(chess::Attacked(p, chess::ParseSquare(c.square), c.byWhite), c.attacked) << c.fen << " " << c.square;
  }
}

}  // namespace
