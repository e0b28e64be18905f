// Move generation: the legal list against a brute-force filter, the stages
// against the whole, evasions, quiet checks, the documented orders and the
// edge cases of castling, en passant and promotion.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tarvo_test_util.h"

namespace {

using namespace tarvo_test;
using tarvo::attack_t;
using tarvo::undo_t;

// Legal by playing: the mover's king is not attacked afterwards, and a
// castling king neither starts nor passes on an attacked square.
std::set<i64> BruteForceLegal(TarvoChess& t, board_t& board) {
  std::set<i64> legal;
  list_t list;
  t.gen_moves(list, board);
  // Kept before any move is played, because move_do passes the turn to the other side.
  const i64 me = board.turn;
  const bool in_check = t.IS_IN_CHECK(board, me);
  for (i64 move : Moves(list)) {
    if (tarvo::MOVE_IS_CASTLE(move)) {
      // The king moves two squares along its rank, so the middle is the square it crosses: f1 for
      // e1g1 and d1 for e1c1. Playing the move tests only the destination, which is why the start
      // and this square are tested here.
      const i64 between = (tarvo::MOVE_FROM(move) + tarvo::MOVE_TO(move)) / 2;
      if (in_check || t.is_attacked(board, between, tarvo::COLOUR_OPP(me))) continue;
    }
    undo_t undo;
    t.move_do(board, move, undo);
    if (!t.IS_IN_CHECK(board, me)) legal.insert(move);
    // The board must be back as it was before the next move of the list is tried.
    t.move_undo(board, move, undo);
  }
  return legal;
}

// Drops the order and any duplicates, so tests that care about duplicates compare the sizes
// separately.
std::set<i64> AsSet(const list_t& list) { return {list.move.begin(), list.move.begin() + list.size}; }

TEST(TarvoMoveGen, LegalMovesAndEvasionsMatchABruteForceFilterInRandomGames) {
  TarvoChess t;
  int checks = 0;
  ForRandomPositions(t, 8, 100, [&](board_t& board) {
    const std::string fen = Fen(t, board);
    list_t legal;
    t.gen_legal_moves(legal, board);
    EXPECT_EQ(AsSet(legal), BruteForceLegal(t, board)) << fen;
    EXPECT_EQ(AsSet(legal).size(), static_cast<std::size_t>(legal.size)) << "duplicate in " << fen;

    attack_t attack;
    t.attack_set(attack, board);
    // The count is the number of men giving check to the side to move, and zero must mean no
    // check.
    EXPECT_EQ(attack.count != 0, t.IS_IN_CHECK(board, board.turn)) << fen;
    if (attack.count != 0) {
      ++checks;
      list_t pseudo;
      // With both flags off this lists evasions that may still leave the king attacked, so the
      // legal moves need only be contained in it. With both on, as below, the result tells whether
      // any legal evasion exists.
      t.gen_evasions(pseudo, board, attack, false, false);
      const std::set<i64> pseudo_set = AsSet(pseudo);
      for (i64 move : Moves(legal)) EXPECT_TRUE(pseudo_set.count(move)) << fen << " " << t.move_to_string(move);
      list_t scratch;
      EXPECT_EQ(t.gen_evasions(scratch, board, attack, true, true), legal.size != 0) << fen;
      EXPECT_EQ(t.board_is_mate(board), legal.size == 0) << fen;
      if (attack.count == 2) {
        // No single capture or block can answer two checkers, so only the king may move.
        for (i64 move : Moves(legal)) EXPECT_EQ(tarvo::MOVE_FROM(move), TarvoChess::KING_POS(board, board.turn)) << fen;
      }
    } else {
      EXPECT_FALSE(t.board_is_mate(board));
    }
  });
  // Makes sure the random games reached the evasion branch often enough to mean something.
  EXPECT_GT(checks, 50);
}

TEST(TarvoMoveGen, StagesPartitionAllMovesAndStoredMovesAreRecognised) {
  TarvoChess t;
  ForRandomPositions(t, 2, 60, [&](board_t& board) {
    // Leaves out this position only. Positions in check are answered by the evasion generator
    // instead of these stages.
    if (t.IS_IN_CHECK(board, board.turn)) return;
    const std::string fen = Fen(t, board);
    list_t all, captures, quiets;
    t.gen_moves(all, board);
    t.add_captures(captures, board);
    t.add_en_passant_captures(captures, board);
    t.add_quiet_moves(quiets, board);
    t.add_castle_moves(quiets, board);
    std::vector<i64> staged = Moves(captures);
    const std::vector<i64> q = Moves(quiets);
    staged.insert(staged.end(), q.begin(), q.end());
    std::vector<i64> whole = Moves(all);
    // Sorted lists are compared and not sets, so a move produced by two stages, or twice by one,
    // makes the test fail.
    std::sort(staged.begin(), staged.end());
    std::sort(whole.begin(), whole.end());
    EXPECT_EQ(staged, whole) << fen;
    for (i64 move : Moves(captures)) EXPECT_TRUE(TarvoChess::move_is_tactical(move, board)) << fen;
    for (i64 move : Moves(quiets)) {
      EXPECT_FALSE(TarvoChess::move_is_tactical(move, board)) << fen;
      EXPECT_TRUE(t.quiet_is_pseudo(move, board)) << fen << " " << t.move_to_string(move);
    }

    // Every pair of squares, with and without promotion: pseudo exactly
    // when generated.
    const std::set<i64> whole_set(whole.begin(), whole.end());
    for (i64 from = 0; from < 64; ++from) {
      for (i64 to = 0; to < 64; ++to) {
        for (i64 flags : {tarvo::MoveNormal, tarvo::MovePromoteQueen}) {
          // The low twelve bits hold the squares, from * 64 + to, and the flags lie above them. A
          // move from 12 to 28 is 796. The loops try 64 * 64 * 2 = 8192 codes, most of them
          // nonsense, as a stored move from another position may be.
          const i64 move = (from * 64 + to) | flags;
          EXPECT_EQ(t.move_is_pseudo(move, board), whole_set.count(move) == 1) << fen << " " << t.move_to_string(move);
        }
      }
    }
  });
}

TEST(TarvoMoveGen, QuietChecksAreTheQuietMovesThatGiveCheck) {
  TarvoChess t;
  ForRandomPositions(t, 4, 100, [&](board_t& board) {
    if (t.IS_IN_CHECK(board, board.turn)) return;
    const std::string fen = Fen(t, board);
    list_t quiets, checks;
    t.add_quiet_moves(quiets, board);
    t.add_castle_moves(quiets, board);
    t.add_quiet_checks(checks, board);
    t.add_castle_checks(checks, board);
    // Among legal moves: a king stepping next to the other king "checks" it.
    std::set<i64> expected, generated;
    for (i64 move : Moves(checks))
      if (t.pseudo_is_legal(move, board)) generated.insert(move);
    for (i64 move : Moves(quiets)) {
      if (!t.pseudo_is_legal(move, board)) continue;
      undo_t undo;
      t.move_do(board, move, undo);
      // After move_do the side to move is the opponent, so this asks whether the move gave check.
      const bool check = t.IS_IN_CHECK(board, board.turn);
      t.move_undo(board, move, undo);
      if (check) expected.insert(move);
    }
    EXPECT_EQ(generated, expected) << fen;
    // A move can give check directly and by discovery at once. It must still be listed only once.
    EXPECT_EQ(AsSet(checks).size(), static_cast<std::size_t>(checks.size)) << "duplicate in " << fen;

    list_t legal;
    t.gen_legal_moves(legal, board);
    // Covers captures, promotions and en passant too, which the quiet stage above leaves out.
    for (i64 move : Moves(legal)) {
      undo_t undo;
      t.move_do(board, move, undo);
      const bool check = t.IS_IN_CHECK(board, board.turn);
      t.move_undo(board, move, undo);
      EXPECT_EQ(t.move_is_check(move, board), check) << fen << " " << t.move_to_string(move);
    }
  });
}

std::vector<std::string> Legal(TarvoChess& t, const std::string& fen) {
  board_t board = FromFen(t, fen);
  list_t list;
  t.gen_legal_moves(list, board);
  return MoveTexts(t, list);
}

bool Contains(const std::vector<std::string>& moves, const std::string& move) {
  return std::find(moves.begin(), moves.end(), move) != moves.end();
}

TEST(TarvoMoveGen, StartPositionOrderPiecesFirstThenPawnsByFile) {
  TarvoChess t;
  board_t board = FromFen(t, TarvoChess::StartFen);
  list_t list;
  t.gen_moves(list, board);
  // Knights follow the piece list, b1 before g1. Each pawn gives its single step before its double
  // step.
  const std::vector<std::string> expected = {"b1a3", "b1c3", "g1f3", "g1h3", "a2a3", "a2a4", "b2b3",
                                             "b2b4", "c2c3", "c2c4", "d2d3", "d2d4", "e2e3", "e2e4",
                                             "f2f3", "f2f4", "g2g3", "g2g4", "h2h3", "h2h4"};
  EXPECT_EQ(MoveTexts(t, list), expected);
}

TEST(TarvoMoveGen, PromotionsComeAsQueenKnightRookBishop) {
  TarvoChess t;
  // The pawn on a7 can take on b8 or push to a8. Captures come first, and each brings all four
  // pieces in the same order.
  board_t board = FromFen(t, "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1");
  list_t list;
  t.add_captures(list, board);
  EXPECT_EQ(MoveTexts(t, list),
            (std::vector<std::string>{"a7b8q", "a7b8n", "a7b8r", "a7b8b", "a7a8q", "a7a8n", "a7a8r", "a7a8b"}));
}

// Moves of equal score keep the generator's order through the stable sort,
// so each stage's order shapes the search.
TEST(TarvoMoveGen, StagesListTheirMovesInTheDocumentedOrder) {
  TarvoChess t;
  enum Stage { Captures, Quiets, Evasions, QuietChecks };
  struct Case {
    const char* what;
    const char* fen;
    Stage stage;
    std::vector<std::string> moves;
  } cases[] = {
      {"captures: men in list order, pawn captures lower file first, then push promotions",
       "r3k2r/1P6/8/8/8/8/8/R3K2R w KQkq - 0 1",
       Captures,
       {"a1a8", "h1h8", "b7a8q", "b7a8n", "b7a8r", "b7a8b", "b7b8q", "b7b8n", "b7b8r", "b7b8b"}},
      {"quiets: king, rooks by step order, no promotions",
       "r3k2r/1P6/8/8/8/8/8/R3K2R w KQkq - 0 1",
       Quiets,
       {"e1d1", "e1f1", "e1d2", "e1e2", "e1f2", "a1b1", "a1c1", "a1d1", "a1a2", "a1a3", "a1a4",
        "a1a5", "a1a6", "a1a7", "h1g1", "h1f1", "h1h2", "h1h3", "h1h4", "h1h5", "h1h6", "h1h7"}},
      {"evasions: king, captures of the checker (pawns, then men), then blocks from the king out",
       "4k3/8/8/3N4/1b1Q4/P7/2P5/4K3 w - - 0 1",
       Evasions,
       {"e1d1", "e1f1", "e1e2", "e1f2", "a3b4", "d4b4", "d5b4", "d4d2", "c2c3", "d4c3", "d5c3"}},
      {"evasions: a pawn blocks with its double step",
       "8/8/8/8/r6K/8/2P5/k7 w - - 0 1",
       Evasions,
       {"h4g3", "h4h3", "h4g5", "h4h5", "c2c4"}},
      {"quiet checks: discovered, direct by men, direct by pawns",
       "7k/8/3N2P1/8/3P4/8/8/BR2K3 w - - 0 1",
       QuietChecks,
       {"d4d5", "b1b8", "d6f7", "g6g7"}},
  };
  for (const Case& c : cases) {
    board_t board = FromFen(t, c.fen);
    list_t list;
    switch (c.stage) {
      case Captures:
        t.add_captures(list, board);
        break;
      case Quiets:
        t.add_quiet_moves(list, board);
        break;
      case Evasions: {
        attack_t attack;
        // The evasion generator works from this list of checkers, so it has to be filled for the
        // same board first.
        t.attack_set(attack, board);
        t.gen_legal_evasions(list, board, attack);
        break;
      }
      case QuietChecks:
        t.add_quiet_checks(list, board);
        break;
    }
    EXPECT_EQ(MoveTexts(t, list), c.moves) << c.what;
  }
}

TEST(TarvoMoveGen, CastlingRules) {
  TarvoChess t;
  struct Case {
    const char* what;
    const char* fen;
    const char* move;
    bool legal;
  } cases[] = {
      {"free", "4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", true},
      {"f1 attacked", "4kr2/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", false},
      {"g1 attacked", "4k1r1/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", false},
      {"in check", "4r1k1/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", false},
      {"b1 attacked only", "1r2k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "e1c1", true},
      {"b1 occupied", "4k3/8/8/8/8/8/8/RN2K3 w Q - 0 1", "e1c1", false},
      {"d8 attacked", "r3k3/8/8/8/8/8/8/3RK3 b q - 0 1", "e8c8", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Contains(Legal(t, c.fen), c.move), c.legal) << c.what;

  // Generated, then refused by the legality test on its destination.
  board_t board = FromFen(t, "4k1r1/8/8/8/8/8/8/4K2R w K - 0 1");
  list_t list;
  t.add_castle_moves(list, board);
  ASSERT_EQ(MoveTexts(t, list), std::vector<std::string>{"e1g1"});
  // Code that takes moves straight from add_castle_moves must still run this test, since the rook
  // on g8 attacks g1 here.
  EXPECT_FALSE(t.pseudo_is_legal(list.move[0], board));
}

TEST(TarvoMoveGen, EvasionEdgeCases) {
  TarvoChess t;
  // The pawn that just advanced two squares gives check: en passant takes it.
  EXPECT_TRUE(Contains(Legal(t, "8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1"), "e4d3"));
  // A rook check along the rank: the king may not step further along it.
  const std::vector<std::string> rank = Legal(t, "8/8/8/8/8/8/8/r3K2k w - - 0 1");
  // The king itself shields f1 from the rook on a1 until it moves, so the line has to be followed
  // through the king's own square.
  EXPECT_FALSE(Contains(rank, "e1f1"));
  EXPECT_TRUE(Contains(rank, "e1e2"));
  // Double check: king moves only.
  board_t board = FromFen(t, "4k3/8/8/8/8/5n2/8/r3K3 w - - 0 1");
  attack_t attack;
  t.attack_set(attack, board);
  // The rook checks along the rank and the knight from f3.
  EXPECT_EQ(attack.count, 2);
  for (const std::string& move : Legal(t, "4k3/8/8/8/8/5n2/8/r3K3 w - - 0 1")) EXPECT_EQ(move.substr(0, 2), "e1");
}

TEST(TarvoMoveGen, SimpleStalemateOnlyInACorner) {
  TarvoChess t;
  // The first king is shut in on a8 with nothing else to move. The second stands on b1, outside a
  // corner. The third is in the corner, but its pawn on a7 can still move.
  EXPECT_TRUE(t.simple_stalemate(FromFen(t, "k7/2Q5/1K6/8/8/8/8/8 b - - 0 1")));
  EXPECT_FALSE(t.simple_stalemate(FromFen(t, "8/8/8/8/8/2q5/8/1K1k4 w - - 0 1")));
  EXPECT_FALSE(t.simple_stalemate(FromFen(t, "k7/p1Q5/2K5/8/8/8/8/8 b - - 0 1")));
}

TEST(TarvoMoveGen, TheMostMovesALegalPositionHasFitTheList) {
  TarvoChess t;
  board_t board = FromFen(t, "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1");
  list_t list;
  t.gen_legal_moves(list, board);
  EXPECT_EQ(list.size, 218);
  // Fewer lines of two plies than first moves: at least 218 - 99 = 119 of White's moves leave
  // Black without a reply.
  EXPECT_EQ(t.perft(board, 2), 99);
}

}  // namespace
