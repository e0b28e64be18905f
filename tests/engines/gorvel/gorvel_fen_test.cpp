// Engine 3's own FEN reader: what it refuses, with which reason, and that a
// refused text leaves the board as it was.
#include <gtest/gtest.h>

#include <memory>

#include "tests/engines/gorvel/gorvel_test_util.h"

namespace {

// Feeds FEN texts to the board's own reader and checks both outcomes. A refused text must return
// its exact message, log that message once and leave the board equal to a snapshot taken after a
// few opening moves. Accepted texts are loaded one after another into a single board, and the side
// to move, en passant square, counters and castling rights are compared. The refused rows share
// one board too, so damage done by one row can also show in the rows after it.
struct BadFen {
  const char* fen;
  // Compared whole with the returned text and the logged line, so even the trailing space in the
  // full-move message counts.
  const char* reason;
};

// The square count is wrong in both directions under one message: RNBQKBN leaves 63 squares, the
// digit 9 or RNBQKBNRR gives 65, and a ninth rank gives 72. In the last row the rook on e1 attacks
// the king on e8 with White to move.
const BadFen kBadFens[] = {
    {"", "FEN_to_Board : invalid FEN format"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", "FEN_to_Board : invalid FEN format"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNX w KQkq - 0 1", "FEN_to_Board : invalid piece char"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN? w KQkq - 0 1", "FEN_to_Board : invalid char"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR_w KQkq - 0 1", "FEN_to_Board : invalid char"},
    {"rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "FEN_to_Board : not all squares are assigned"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN w KQkq - 0 1", "FEN_to_Board : not all squares are assigned"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNRR w KQkq - 0 1", "FEN_to_Board : not all squares are assigned"},
    {"rnbqkbnr/pppppppp/8/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "FEN_to_Board : not all squares are assigned"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1", "FEN_to_Board : 'b' or 'w' expected"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR wb KQkq - 0 1", "FEN_to_Board : 'b' or 'w' expected"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e33 0 1", "FEN_to_Board : wrong ep-String length"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq i3 0 1", "FEN_to_Board : 'a'-'h' expected"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e9 0 1", "FEN_to_Board : '1'-'8' expected"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 0", "Invalid Full-Move nr ( <1 ) "},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - x 1", "FEN_to_Board : invalid FEN format"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 -3", "FEN_to_Board : invalid FEN format"},
    // What the board and the generator rely on.
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1BNR w kq - 0 1", "FEN_to_Board : one king of each colour expected"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBKKBNR w kq - 0 1", "FEN_to_Board : one king of each colour expected"},
    {"QQQQQQQQ/QQQk4/8/8/8/8/8/4K3 w - - 0 1", "FEN_to_Board : too many pieces of one kind"},
    {"Pnbqkbnr/1ppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQk - 0 1", "FEN_to_Board : pawn on the first or last rank"},
    {"4k3/8/8/8/8/8/8/4K3 w K - 0 1", "FEN_to_Board : castling right without king and rook at home"},
    {"4k3/8/8/8/8/8/8/R4K2 w Q - 0 1", "FEN_to_Board : castling right without king and rook at home"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e6 0 1",
     "FEN_to_Board : no pawn can be taken en passant there"},
    {"rnbqkbnr/pppp1ppp/8/4p3/8/8/PPPPPPPP/RNBQKBNR w KQkq e3 0 2",
     "FEN_to_Board : no pawn can be taken en passant there"},
    {"4k3/8/8/8/8/8/8/4R1K1 w - - 0 1", "FEN_to_Board : the side not to move is in check"},
};

TEST(GorvelFen, RefusedTextsLeaveTheBoardAsItWas) {
  auto pb = std::make_unique<gorvel::Engine>();
  gorvel::Board& b = pb->board;
  std::vector<std::string> log;
  b.logPrint = [&](const std::string& line) { log.push_back(line); };
  // Many refused texts are close to the start position, so the board is moved away from it first;
  // a partial read would then differ from the snapshot.
  gorveltest::Play(b, {"e2e4", "c7c5", "g1f3"});
  const auto before = gorveltest::Take(b);
  for (const BadFen& bad : kBadFens) {
    // Emptied for each row, so the comparison below demands exactly one logged line per refusal.
    log.clear();
    EXPECT_EQ(b.FEN_To_Board(bad.fen), bad.reason) << bad.fen;
    EXPECT_EQ(log, std::vector<std::string>{bad.reason}) << bad.fen;
    EXPECT_EQ(gorveltest::Take(b), before) << bad.fen;
  }
}

TEST(GorvelFen, FieldsOfAcceptedTexts) {
  struct Case {
    const char* fen;
    // Colours are 0 for White and 1 for Black. Squares count from a1 = 0 along the ranks, so e3 is
    // 2 * 8 + 4 = 20, and -1 means none. halfMoveNr is 2 * (full move - 1) + colorToMove: move 30
    // with White to move gives 58.
    int colorToMove, epSquare, fiftyMoveNr, halfMoveNr;
    std::array<bool, 4> rights;  // K Q k q
  };
  // The text ending in "b - -" has no counters; they are taken as 0 and 1, hence half-move 1 with
  // Black to move.
  const Case cases[] = {
      {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 1, 20, 0, 1, {true, true, true, true}},
      {"r3k2r/8/8/8/8/8/8/R3K2R w Kq - 12 30", 0, -1, 12, 58, {true, false, false, true}},
      {"r3k2r/8/8/8/8/8/8/R3K2R b - -", 1, -1, 0, 1, {false, false, false, false}},
      // Letters other than KQkq in the castling field are skipped.
      {"r3k2r/8/8/8/8/8/8/R3K2R w xKz - 0 1", 0, -1, 0, 0, {true, false, false, false}},
  };
  gorvel::Engine pb;
  gorvel::Board& b = pb.board;
  for (const Case& c : cases) {
    gorveltest::SetUp(b, c.fen);
    EXPECT_EQ(b.colorToMove, c.colorToMove) << c.fen;
    EXPECT_EQ(b.enemyColor, c.colorToMove ^ 1) << c.fen;
    EXPECT_EQ(b.epSquare, c.epSquare) << c.fen;
    EXPECT_EQ(b.fiftyMoveNr, c.fiftyMoveNr) << c.fen;
    EXPECT_EQ(b.halfMoveNr, c.halfMoveNr) << c.fen;
    EXPECT_EQ((std::array<bool, 4>{b.canCastleShort[0], b.canCastleLong[0], b.canCastleShort[1], b.canCastleLong[1]}),
              c.rights)
        << c.fen;
    EXPECT_TRUE(b.moveHistory.empty());
    // Loading must reset the stack to the one state of the new position; adding to it would make
    // it grow from case to case on this shared board.
    EXPECT_EQ(b.stateStack.size(), 1u);
    EXPECT_TRUE(gorveltest::Consistent(b)) << c.fen;
  }
}

}  // namespace
