// The staged move picker over many positions reached by random play: every
// legal move exactly once, in the stage order, the table move first when it
// is legal and never when it is not; killers and history as the search
// leaves them.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/engines/tarvo/tarvo_knowledge_util.h"

namespace {

using tarvo::i64;
using tarvo_test::QuietEngine;

// Checks the move picker against the legal move generator and pins down the ordering data it
// relies on. The random games feed killers through good_move, start a picker with sort_init2 and
// drain it with sort_next until it returns 0, then compare the moves and their stages. A second
// test does the same for the quiescence picker on positions in check. The remaining tests fix
// exact results for list_sort, the killer and history updates and mvv_lva. The tests that use a
// picker or good_move call sort_init1 first.
std::vector<i64> LegalMoves(tarvo::TarvoChess& t, tarvo::board_t& board) {
  tarvo::list_t list;
  t.gen_legal_moves(list, board);
  return {list.move.begin(), list.move.begin() + list.size};
}

// The order of the enumerators is the expected order of the stages, because the test checks it
// with is_sorted.
enum Stage { kTrans, kGoodCapture, kKiller, kQuiet, kBadCapture };

const char* const kStartFens[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
};

TEST(TarvoSortTest, HandsOutEveryLegalMoveOnceInStageOrder) {
  QuietEngine q;
  tarvo::TarvoChess& t = q.engine;
  std::mt19937 rng(12345);
  i64 positions = 0, in_check_positions = 0, trans_legal = 0;
  for (const char* fen : kStartFens) {
    for (int game = 0; game < 12; ++game) {
      tarvo::board_t& board = q.Set(fen);
      t.sort_init1();
      i64 foreign_move = 0;  // a move of an earlier position, often not legal here
      for (int ply = 0; ply < 40; ++ply) {
        std::vector<i64> legal = LegalMoves(t, board);
        if (legal.empty()) break;
        ++positions;
        tarvo::attack_t attack;
        t.attack_set(attack, board);
        const bool in_check = attack.count != 0;
        in_check_positions += in_check;

        // Killers from quiet legal moves, so that the killer stage has work.
        const i64 height = ply % 4;
        // About one quiet move in four is recorded. Heights repeat every four plies, so a killer
        // slot can also still hold a move from an earlier position, which the picker must not hand
        // out unless it is legal here.
        for (i64 move : legal) {
          if (!t.move_is_tactical(move, board) && rng() % 4 == 0) t.good_move(move, board, 2, height);
        }
        const bool use_legal = rng() % 2 == 0;
        // At ply 0 foreign_move is still 0, which stands for no table move.
        const i64 trans_move = use_legal ? legal[rng() % legal.size()] : foreign_move;
        const bool trans_is_legal = std::find(legal.begin(), legal.end(), trans_move) != legal.end();
        trans_legal += trans_is_legal;

        tarvo::sort_t sort;
        t.sort_init2(sort, board, attack, 3, height, trans_move);
        std::vector<i64> picked;
        std::vector<Stage> stages;
        for (i64 move; (move = t.sort_next(sort)) != 0;) {
          picked.push_back(move);
          Stage stage;
          // The table move is tested first because it may also be a capture or a killer, yet it
          // belongs to the first stage.
          if (move == trans_move) {
            stage = kTrans;
          } else if (t.move_is_tactical(move, board)) {
            stage = t.capture_is_good(move, board) ? kGoodCapture : kBadCapture;
          } else if (move == sort.killer_1 || move == sort.killer_2) {
            stage = kKiller;
          } else {
            stage = kQuiet;
          }
          stages.push_back(stage);
        }

        std::vector<i64> sorted_picked = picked, sorted_legal = legal;
        std::sort(sorted_picked.begin(), sorted_picked.end());
        std::sort(sorted_legal.begin(), sorted_legal.end());
        // Both lists are sorted copies with duplicates kept, so a missing move, an illegal one and
        // one handed out twice all fail here.
        ASSERT_EQ(sorted_picked, sorted_legal) << fen << " ply " << ply;
        if (trans_is_legal) {
          EXPECT_EQ(picked.front(), trans_move);
        } else {
          EXPECT_EQ(std::count(picked.begin(), picked.end(), trans_move), 0);
        }
        // In check only the set of moves and the place of the table move are tested, not the stage
        // order.
        if (!in_check) {
          EXPECT_TRUE(std::is_sorted(stages.begin(), stages.end())) << fen << " ply " << ply;
        }

        // The move played here becomes the candidate table move of the next position, where the
        // other side is to move.
        foreign_move = legal[rng() % legal.size()];
        tarvo::undo_t undo;
        t.move_do(board, foreign_move, undo);
      }
    }
  }
  // These floors keep the test from passing on too few positions, checks or legal table moves.
  EXPECT_GT(positions, 1000);
  EXPECT_GT(in_check_positions, 10);
  EXPECT_GT(trans_legal, 100);
}

TEST(TarvoSortTest, QuiescenceEvasionsAreTheLegalMoves) {
  QuietEngine q;
  tarvo::TarvoChess& t = q.engine;
  // The side to move is in check in all three positions. In the last one the checking pawn on d4
  // can also be taken en passant, by e4d3.
  for (const char* fen :
       {"4k3/8/8/8/8/8/4q3/R3K2R w KQ - 0 1", "rnbqkbnr/ppp2ppp/8/1B1pp3/4P3/8/PPPP1PPP/RNBQK1NR b KQkq - 1 3",
        "8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1"}) {
    tarvo::board_t& board = q.Set(fen);
    t.sort_init1();
    tarvo::attack_t attack;
    t.attack_set(attack, board);
    tarvo::sort_t sort;
    t.sort_init_qs(sort, board, attack, false);
    std::vector<i64> picked;
    for (i64 move; (move = t.sort_next_qs(sort)) != 0;) picked.push_back(move);
    std::vector<i64> legal = LegalMoves(t, board);
    std::sort(picked.begin(), picked.end());
    std::sort(legal.begin(), legal.end());
    EXPECT_EQ(picked, legal) << fen;
  }
}

TEST(TarvoSortTest, ListSortIsStableAndDecreasing) {
  QuietEngine q;
  tarvo::list_t list;
  // The moves are numbered 1 to 6 in input order, so ties show stability: the two 7s come out as
  // 2, 5 and the two 3s as 1, 3.
  const i64 values[] = {3, 7, 3, -1, 7, 0};
  for (i64 i = 0; i < 6; ++i) {
    list.move[i] = i + 1;
    list.value[i] = values[i];
  }
  list.size = 6;
  q.engine.list_sort(list);
  const i64 moves[] = {2, 5, 1, 3, 6, 4};
  for (i64 i = 0; i < 6; ++i) EXPECT_EQ(list.move[i], moves[i]) << i;
}

TEST(TarvoSortTest, KillersShiftAndHistoryHalvesRoundingUp) {
  QuietEngine q;
  tarvo::TarvoChess& t = q.engine;
  tarvo::board_t& board = q.Set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  t.sort_init1();
  const i64 e4 = q.Move("e2e4"), d4 = q.Move("d2d4");
  // Each call adds the square of the depth to the move's history, so two calls at depth 3 give 18.
  // The repeated move must not shift into the second killer slot, or it would fill both.
  t.good_move(e4, board, 3, 5);
  t.good_move(e4, board, 3, 5);
  EXPECT_EQ(t.killer[5][0], e4);
  EXPECT_EQ(t.killer[5][1], 0);
  t.good_move(d4, board, 3, 5);
  EXPECT_EQ(t.killer[5][0], d4);
  EXPECT_EQ(t.killer[5][1], e4);

  const i64 e4_index = t.history_index(e4, board);
  const i64 d4_index = t.history_index(d4, board);
  EXPECT_EQ(t.history[e4_index], 18);
  t.good_move(e4, board, 127, 0);  // 18 + 16129 = 16147: not yet above the limit
  EXPECT_EQ(t.history[e4_index], 16147);
  // Adding 16 * 16 = 256 to 16147 passes the limit. The halving gives (16403 + 1) / 2 = 8202 for
  // e4 and (9 + 1) / 2 = 5 for d4, while an entry of 0 stays 0.
  t.good_move(e4, board, 16, 0);  // 16403 > 16383: every entry halves, rounding up
  EXPECT_EQ(t.history[e4_index], 8202);
  EXPECT_EQ(t.history[d4_index], 5);
  EXPECT_EQ(t.history[0], 0);

  // A capture is never a killer.
  board = q.Set("4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1");
  t.good_move(q.Move("e4d5"), board, 3, 7);
  EXPECT_EQ(t.killer[7][0], 0);
}

TEST(TarvoSortTest, MvvLvaOrdersVictimsThenAttackers) {
  struct Case {
    const char* fen;
    const char* move;
    i64 value;
  };
  // A capture scores 6 * victim - attacker + 5, so the victim counts first: the knight gets 28 for
  // the queen and 22 for the rook. Promotions to an empty square come out negative, -1 for a queen
  // and -4 for a knight, below the captures listed here.
  const Case cases[] = {
      {"4k3/8/8/2q1r3/1P6/3N4/8/4K3 w - - 0 1", "b4c5", 6 * 4 - 0 + 5},  // pawn takes queen
      {"4k3/8/8/2q1r3/1P6/3N4/8/4K3 w - - 0 1", "d3c5", 6 * 4 - 1 + 5},  // knight takes queen
      {"4k3/8/8/2q1r3/1P6/3N4/8/4K3 w - - 0 1", "d3e5", 6 * 3 - 1 + 5},  // knight takes rook
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 5},                  // en passant
      {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8q", 4 - 5},                // promotion
      {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8n", 1 - 5},
  };
  for (const Case& c : cases) {
    QuietEngine q;
    tarvo::board_t& board = q.Set(c.fen);
    EXPECT_EQ(q.engine.mvv_lva(q.Move(c.move), board), c.value) << c.move;
  }
}

}  // namespace
