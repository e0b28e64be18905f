// Board record, keys and make/unmake: every incremental field against a
// from-scratch computation, and exact restoration on unmake.
#include <gtest/gtest.h>

#include <string>

#include "tarvo_test_util.h"

namespace {

using namespace tarvo_test;
using tarvo::undo_t;

// The square operations must leave the board as a rebuild from its squares
// would: same counts, pawn files, sums and keys, and lists holding the same
// men (the make order of a list may differ from the scan order).
void ExpectConsistent(TarvoChess& t, const board_t& board) {
  // The copy keeps the squares, and board_init_list derives the lists and counts from them anew.
  // Keys and the two sums are instead compared with functions that compute them from the board
  // under test. A failed ASSERT leaves this helper but not the calling test.
  board_t rebuilt = board;
  ASSERT_TRUE(t.board_init_list(rebuilt)) << Fen(t, board);
  EXPECT_EQ(board.key, t.hash_key(board));
  EXPECT_EQ(board.pawn_key, t.hash_pawn_key(board));
  EXPECT_EQ(board.material_key, t.hash_material_key(board));
  EXPECT_EQ(board.opening, t.board_opening(board));
  EXPECT_EQ(board.endgame, t.board_endgame(board));
  EXPECT_EQ(board.piece_count, rebuilt.piece_count);
  EXPECT_EQ(board.pawn_count, rebuilt.pawn_count);
  EXPECT_EQ(board.total_count, rebuilt.total_count);
  EXPECT_EQ(board.kind_count, rebuilt.kind_count);
  EXPECT_EQ(board.pawn_file, rebuilt.pawn_file);
  for (tarvo::i64 colour = 0; colour < 2; ++colour) {
    const auto& pieces = board.piece_list[static_cast<std::size_t>(colour)];
    // A 0 must follow the last man, so that a list can be walked without its count. Removing a man
    // has to move this end mark as well as lower the count.
    EXPECT_EQ(pieces[static_cast<std::size_t>(board.piece_count[static_cast<std::size_t>(colour)])], 0);
    for (tarvo::i64 i = 0; i < board.piece_count[static_cast<std::size_t>(colour)]; ++i) {
      const tarvo::i64 sq = pieces[static_cast<std::size_t>(i)];
      // list_pos is the inverse of the lists: it leads from a square to the man's slot. A man
      // moved to another slot needs his entry here updated too.
      EXPECT_EQ(board.list_pos[static_cast<std::size_t>(sq)], i);
      // King first, then queens, rooks, bishops, knights.
      if (i > 0) {
        // Neighbours are compared with >=, so men of one kind may stand in any order among
        // themselves, but no man may stand before one of higher piece_order.
        EXPECT_GE(t.piece_order[static_cast<std::size_t>(
                      board.square[static_cast<std::size_t>(pieces[static_cast<std::size_t>(i - 1)])])],
                  t.piece_order[static_cast<std::size_t>(board.square[static_cast<std::size_t>(sq)])]);
      }
    }
    const auto& pawns = board.pawn_list[static_cast<std::size_t>(colour)];
    EXPECT_EQ(pawns[static_cast<std::size_t>(board.pawn_count[static_cast<std::size_t>(colour)])], 0);
    for (tarvo::i64 i = 0; i < board.pawn_count[static_cast<std::size_t>(colour)]; ++i)
      EXPECT_EQ(board.list_pos[static_cast<std::size_t>(pawns[static_cast<std::size_t>(i)])], i);
  }
}

// Each legal move is made and taken back on the same board, so a fault in one undo would spoil the
// moves after it. That is why the comparison with the snapshot is an ASSERT, which stops at the
// first difference and prints the position and the move.
TEST(TarvoMakeUnmake, EveryLegalMoveIsRestoredExactlyAndKeptConsistent) {
  TarvoChess t;
  ForRandomPositions(t, 6, 80, [&t](board_t& board) {
    const board_t before = Snapshot(board);
    list_t list;
    t.gen_legal_moves(list, board);
    for (tarvo::i64 i = 0; i < list.size; ++i) {
      const tarvo::i64 move = list.move[static_cast<std::size_t>(i)];
      undo_t undo;
      t.move_do(board, move, undo);
      ExpectConsistent(t, board);
      EXPECT_EQ(board.stack_size, before.stack_size + 1);
      t.move_undo(board, move, undo);
      ASSERT_TRUE(Snapshot(board) == before) << Fen(t, before) << " " << t.move_to_string(move);
    }
    undo_t undo;
    // A null move moves no man, so the full list check is left out. The key still has to match a
    // fresh computation, and the undo must give back the snapshot.
    t.move_do_null(board, undo);
    EXPECT_EQ(board.key, t.hash_key(board));
    t.move_undo_null(board, undo);
    ASSERT_TRUE(Snapshot(board) == before) << Fen(t, before) << " null move";
  });
}

// Plays moves separated by single spaces. Each word is parsed on the board left by the moves
// before it, so parsing and making must alternate. The undo record is dropped after each move, so
// callers that want to go back must call move_do themselves. An empty string plays nothing.
void Play(TarvoChess& t, board_t& board, const std::string& moves) {
  std::size_t start = 0;
  while (start < moves.size()) {
    std::size_t end = moves.find(' ', start);
    if (end == std::string::npos) end = moves.size();
    undo_t undo;
    t.move_do(board, t.move_from_string(moves.substr(start, end - start), board), undo);
    start = end + 1;
  }
}

TEST(TarvoKeys, TransposedMoveOrdersGiveTheSameKeyAndTheSideToMoveChangesIt) {
  TarvoChess t;
  board_t a = FromFen(t, TarvoChess::StartFen);
  board_t b = FromFen(t, TarvoChess::StartFen);
  // Both orders bring out the same four knights. Pawns and material do not change here, so it is
  // the full key that the order of moves puts to the test.
  Play(t, a, "g1f3 g8f6 b1c3 b8c6");
  Play(t, b, "b1c3 b8c6 g1f3 g8f6");
  EXPECT_EQ(a.key, b.key);
  EXPECT_EQ(a.pawn_key, b.pawn_key);
  EXPECT_EQ(a.material_key, b.material_key);

  board_t white = FromFen(t, "4k3/8/8/8/8/8/8/4K2R w - - 0 1");
  board_t black = FromFen(t, "4k3/8/8/8/8/8/8/4K2R b - - 0 1");
  // The positions differ in the side to move alone, with no castling rights or en passant square.
  // XOR cancels every shared term and leaves the turn's random number.
  EXPECT_EQ(white.key ^ black.key, t.random_key[TarvoChess::RandomTurn]);
}

TEST(TarvoKeys, TwoEnginesWithOneSeedAgreeAndOtherSeedsDiffer) {
  // d shares the first argument with a and differs in the second, so both arguments must influence
  // the table.
  TarvoChess a(7), b(7), c(8), d(7, 40);
  EXPECT_EQ(a.random_key, b.random_key);
  EXPECT_NE(a.random_key, c.random_key);
  EXPECT_NE(a.random_key, d.random_key);
}

TEST(TarvoMakeUnmake, EnPassantSquareOnlyWhenACaptureIsPossible) {
  TarvoChess t;
  board_t board = FromFen(t, TarvoChess::StartFen);
  Play(t, board, "e2e4");
  // No black pawn stands on d4 or f4 to take on e3, so the double step records no square. After
  // f7f5 the white pawn on e5 can take on f6, and the square is set.
  EXPECT_EQ(board.ep_square, 0);
  Play(t, board, "d7d5 e4e5 f7f5");
  EXPECT_EQ(t.square_to_string(board.ep_square), "f6");
  EXPECT_EQ(board.key, t.hash_key(board));
  Play(t, board, "e5f6");
  // The captured pawn stood on f5, not on the move's target f6, so it has to be removed from a
  // square of its own.
  EXPECT_EQ(board.square[static_cast<std::size_t>(t.square_from_string("f5"))], tarvo::Empty);
  EXPECT_EQ(board.ep_square, 0);
}

TEST(TarvoMakeUnmake, CastlingRightsClearedByKingAndRookMovesAndCaptures) {
  // The expected rights are bits: 1 and 2 for White's king and queen side, 4 and 8 for Black's.
  // From 15, h1h8 clears 1 because the rook leaves and 4 because Black's rook is taken, which
  // gives 10. In the same way a8a1 clears 8 and 2 and gives 5.
  struct Case {
    const char* fen;
    const char* moves;
    tarvo::i64 rights;
  } cases[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1e2", 12}, {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", 12},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "h1h8", 10}, {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "h8h7", 11},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "a8a1", 5},
  };
  TarvoChess t;
  for (const Case& c : cases) {
    board_t board = FromFen(t, c.fen);
    Play(t, board, c.moves);
    EXPECT_EQ(board.castle_flags, c.rights) << c.fen << " " << c.moves;
    EXPECT_EQ(board.key, t.hash_key(board));
  }
  board_t board = FromFen(t, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  Play(t, board, "e1c1");
  // Castling also brings the rook from a1 to d1. It is neither a capture nor a pawn move, so the
  // halfmove clock goes to 1, while the move number waits for Black's reply.
  EXPECT_EQ(Fen(t, board), "r3k2r/8/8/8/8/8/8/2KR3R b kq - 1 1");
}

TEST(TarvoMakeUnmake, PromotedQueenEntersAfterTheQueensAndUnmakeRestoresThePawnSlot) {
  TarvoChess t;
  board_t board = FromFen(t, "4k3/2P5/8/8/8/8/PP6/3QK3 w - - 0 1");
  const board_t before = Snapshot(board);
  const tarvo::i64 move = t.move_from_string("c7c8q", board);
  undo_t undo;
  t.move_do(board, move, undo);
  const auto& pieces = board.piece_list[0];
  EXPECT_EQ(t.square_to_string(pieces[0]), "e1");
  EXPECT_EQ(t.square_to_string(pieces[1]), "d1");
  // The new queen ranks equal to the one on d1 and goes in behind it, which keeps the order by
  // kind.
  EXPECT_EQ(t.square_to_string(pieces[2]), "c8");
  // A promotion sets cap_square to its target even when nothing is captured.
  EXPECT_EQ(board.cap_square, t.square_from_string("c8"));
  t.move_undo(board, move, undo);
  EXPECT_TRUE(Snapshot(board) == before);
}

TEST(TarvoRepetition, EarlierPositionAndFiftyMoveRule) {
  TarvoChess t;
  board_t board = FromFen(t, TarvoChess::StartFen);
  // The position four plies back counts once two more reversible plies lie
  // behind it.
  Play(t, board, "b1c3 g8f6 g1f3 f6g8 f3g1");
  // After five plies the board equals the one after the first, which has a single ply before it.
  // The sixth ply repeats the position after the second, and that one has the two it needs.
  EXPECT_FALSE(t.board_is_repetition(board));
  Play(t, board, "g8f6");
  EXPECT_TRUE(t.board_is_repetition(board));
  Play(t, board, "e2e4");
  // A pawn move cannot be reversed, so no earlier position can match.
  EXPECT_FALSE(t.board_is_repetition(board));

  // Mated with the clock at 100: the mate stands; 101 is always a draw.
  board_t mated = FromFen(t, "7k/6Q1/6K1/8/8/8/8/8 b - - 100 80");
  EXPECT_FALSE(t.board_is_repetition(mated));
  // Black is not in check here and can play to g8, so the clock at 100 decides.
  board_t hundred = FromFen(t, "7k/8/6K1/8/8/8/8/6Q1 b - - 100 80");
  EXPECT_TRUE(t.board_is_repetition(hundred));
  board_t over = FromFen(t, "7k/6Q1/6K1/8/8/8/8/8 b - - 101 80");
  EXPECT_TRUE(t.board_is_repetition(over));
}

TEST(TarvoBoard, ClearedBoardHasMarginAndEmptySquares) {
  TarvoChess t;
  board_t board;
  TarvoChess::board_clear(board);
  for (int sq = 0; sq < 256; ++sq)
    EXPECT_EQ(board.square[static_cast<std::size_t>(sq)], tarvo::SQUARE_IS_OK(sq) ? 0 : 16) << sq;
  board_t dst = FromFen(t, TarvoChess::StartFen);
  dst.move_number = 42;
  TarvoChess::board_copy(dst, FromFen(t, kKiwipete));
  // board_copy leaves the destination's move_number alone, so a caller that needs the source's
  // number has to set it.
  EXPECT_EQ(dst.move_number, 42);
}

}  // namespace
