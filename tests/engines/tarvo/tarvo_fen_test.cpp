// Reading and writing FEN: the fields, the lists derived from the squares,
// the reported errors and what a refused text leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tarvo_test_util.h"

namespace {

using namespace tarvo_test;

// Collects what the engine prints. The callback keeps this object's address, so the object must
// stay in place while the engine may print. A new Console on the same engine takes over from the
// earlier one.
struct Console {
  std::string text;
  explicit Console(TarvoChess& t) {
    t.console = [this](std::string_view line) { text += line; };
  }
};

TEST(TarvoFen, StartPositionFieldsAndPieceListOrder) {
  TarvoChess t;
  Console out(t);
  board_t board = FromFen(t, TarvoChess::StartFen);
  EXPECT_EQ(out.text, "");
  EXPECT_EQ(board.turn, tarvo::White);
  // One bit for each of the four castling rights, all set.
  EXPECT_EQ(board.castle_flags, 15);
  // Square 0 stands for no en passant square.
  EXPECT_EQ(board.ep_square, 0);
  EXPECT_EQ(board.ply_count, 0);
  EXPECT_EQ(board.move_number, 1);
  EXPECT_EQ(board.total_count, 32);
  std::vector<std::string> white;
  // The list holds squares and leaves out the pawns. Its order is king, queen, rooks, bishops,
  // knights, and within a kind from the a-file to the h-file. The move generator follows it.
  for (i64 i = 0; i < board.piece_count[0]; ++i)
    white.push_back(t.square_to_string(board.piece_list[0][static_cast<std::size_t>(i)]));
  EXPECT_EQ(white, (std::vector<std::string>{"e1", "d1", "a1", "h1", "c1", "f1", "b1", "g1"}));
  std::string fen;
  t.board_to_fen(board, fen);
  EXPECT_EQ(fen, TarvoChess::StartFen);
  EXPECT_EQ(board.opening, 0);
  EXPECT_EQ(board.endgame, 0);
}

TEST(TarvoFen, FieldsAsRead) {
  struct Case {
    const char* what;
    const char* fen;
    i64 castle_flags;
    const char* ep;  // "" for none
    i64 ply_count, move_number;
  } cases[] = {
      {"K without the h1 rook is ignored", "r3k2r/8/8/8/8/8/8/R3K3 w KQkq - 0 1", 14, "", 0, 1},
      {"e3 kept beside a black pawn", "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", 0, "e3", 0, 1},
      {"e3 dropped without a capturer", "4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1", 0, "", 0, 1},
      {"no counters", "4k3/8/8/8/8/8/8/4K3 w - -", 0, "", 0, 0},
      {"counters", "4k3/8/8/8/8/8/8/4K3 w - - 37 60", 0, "", 37, 60},
  };
  TarvoChess t;
  for (const Case& c : cases) {
    Console out(t);
    board_t board = FromFen(t, c.fen);
    EXPECT_EQ(out.text, "") << c.what;
    EXPECT_EQ(board.castle_flags, c.castle_flags) << c.what;
    // Zero is turned into an empty text first, because square_to_string would name it as a real
    // square.
    EXPECT_EQ(board.ep_square == 0 ? std::string() : t.square_to_string(board.ep_square), c.ep) << c.what;
    EXPECT_EQ(board.ply_count, c.ply_count) << c.what;
    EXPECT_EQ(board.move_number, c.move_number) << c.what;
    // The position stack is as long as the clock, even though the moves behind those counts are
    // not known from the text.
    EXPECT_EQ(board.stack_size, c.ply_count) << c.what;
  }
}

// The move number is written in both forms. Only the halfmove clock depends on the third argument.
TEST(TarvoFen, WritesZeroAsTheClockUnlessAskedForIt) {
  TarvoChess t;
  board_t board = FromFen(t, "4k3/8/8/8/3pP3/8/8/4K3 b - e3 12 40");
  std::string fen;
  t.board_to_fen(board, fen);
  EXPECT_EQ(fen, "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 40");
  t.board_to_fen(board, fen, true);
  EXPECT_EQ(fen, "4k3/8/8/8/3pP3/8/8/4K3 b - e3 12 40");
}

TEST(TarvoFen, ErrorsAreReportedWithTheirPosition) {
  struct Case {
    const char* fen;
    const char* message;
  } cases[] = {
      {"4k3/8/8/8/8/8/8/4K3 x - - 0 1", "my-error: board_from_fen: bad FEN 4k3/8/8/8/8/8/8/4K3 x - - 0 1 at pos=20\n"},
      {"4k3/8/8/8/8/8/8/4K3 b - e6 0 1",
       "my-error: board_from_fen: bad FEN 4k3/8/8/8/8/8/8/4K3 b - e6 0 1 at pos=25\n"},
      {"4k3/8/8/8/8/8/8/4K5 w - - 0 1", "my-error: board_from_fen: bad FEN 4k3/8/8/8/8/8/8/4K5 w - - 0 1 at pos=18\n"},
      {"4k3/8/8/8/8/8/8/4KK2 w - - 0 1", "my-error: board_init_list: illegal position\n"},
      {"4k2P/8/8/8/8/8/8/4K3 w - - 0 1", "my-error: board_init_list: illegal position\n"},
      {"4k2R/8/8/8/8/8/8/4K3 w - - 0 1", "my-error: board_init_list: illegal position\n"},
  };
  TarvoChess t;
  for (const Case& c : cases) {
    Console out(t);
    FromFen(t, c.fen);
    EXPECT_EQ(out.text, c.message) << c.fen;
  }
}

TEST(TarvoFen, ABoardTheListsCannotHoldLeavesThePositionAsItWas) {
  TarvoChess t;
  Console out(t);
  board_t board = FromFen(t, kKiwipete);
  // The same board goes through all three refused texts without being set again, so a change left
  // by any of them would show. They are an empty board, one with 19 queens, and a text that ends
  // after three ranks.
  const board_t before = board;
  for (const char* fen : {"8/8/8/8/8/8/8/8 w - - 0 1", "QQQQQQQQ/QQQQQQQQ/QQQk4/8/8/8/8/4K3 w - - 0 1", "4k3/8/8"}) {
    t.board_from_fen(board, fen);
    EXPECT_TRUE(board == before) << fen;
  }
  // Reported but usable: the lists hold two kings of a side, or nine pawns.
  t.board_from_fen(board, "4k3/8/8/8/8/PPPPPPPP/P7/4K3 w - - 0 1");
  EXPECT_EQ(board.pawn_count[0], 9);
  t.board_from_fen(board, "4k3/8/8/8/8/8/8/3KK3 w - - 0 1");
  EXPECT_EQ(board.piece_count[0], 2);
  list_t list;
  t.gen_moves(list, board);
  EXPECT_GT(list.size, 0);
}

TEST(TarvoFen, RoundTripOfRandomGamePositions) {
  TarvoChess t;
  ForRandomPositions(t, 2, 60, [&t](board_t& board) {
    const std::string fen = Fen(t, board);
    board_t copy = FromFen(t, fen);
    EXPECT_EQ(Fen(t, copy), fen);
    // The key reached by playing moves must equal the key built from the text, or the same
    // position would be looked up under two keys.
    EXPECT_EQ(copy.key, board.key);
  });
}

}  // namespace
