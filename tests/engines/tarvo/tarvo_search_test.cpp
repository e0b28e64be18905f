// The node and root search: mates and tactics found at small depths, mate
// scores, time limits on an injected clock, and the boards left untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tests/engines/tarvo/tarvo_knowledge_util.h"

namespace {

using tarvo::i64;
using tarvo_test::QuietEngine;

struct BestMoveCase {
  const char* name;
  const char* fen;
  i64 depth;
  const char* best;
};
// The case's name in test names and failure reports.
void PrintTo(const BestMoveCase& c, std::ostream* os) { *os << c.name; }

const BestMoveCase kBestMoves[] = {
    {"back-rank mate in one", "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", 2, "a1a8"},
    {"black mates in one", "r5k1/5ppp/8/8/8/8/5PPP/6K1 b - - 0 1", 2, "a8a1"},
    {"smothered mate", "6rk/6pp/8/6N1/8/8/8/7K w - - 0 1", 2, "g5f7"},
    {"rook mate in two", "k7/8/2K5/8/8/8/8/7R w - - 0 1", 4, "c6b6"},
    {"queen wins the hanging rook", "4k3/8/8/3r4/8/8/3Q4/4K3 w - - 0 1", 3, "d2d5"},
    {"knight fork of king and queen", "4k3/8/2q5/8/3N4/8/8/4K3 w - - 0 1", 3, "d4c6"},
    {"capture with promotion", "1r5k/P7/8/8/8/8/8/K7 w - - 0 1", 3, "a7b8q"},
    {"pawn takes the loose knight", "4k3/pp6/8/3n4/4P3/8/PP6/4K3 w - - 0 1", 3, "e4d5"},
};

class TarvoBestMoveTest : public testing::TestWithParam<BestMoveCase> {};

TEST_P(TarvoBestMoveTest, FindsTheMove) {
  const BestMoveCase& c = GetParam();
  QuietEngine q;
  q.Set(c.fen);
  q.SearchDepth(c.depth);
  EXPECT_EQ(q.engine.move_to_string(q.engine.search_best.move), c.best);
}

INSTANTIATE_TEST_SUITE_P(Positions, TarvoBestMoveTest, testing::ValuesIn(kBestMoves),
                         [](const testing::TestParamInfo<BestMoveCase>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

TEST(TarvoSearchTest, MateScoresAreReportedAsMates) {
  QuietEngine q;
  std::string info;
  q.engine.info_output = [&info](std::string_view line) { info = std::string(line); };
  q.Set("k7/8/2K5/8/8/8/8/7R w - - 0 1");
  q.SearchDepth(4);
  EXPECT_EQ(q.engine.search_best.value, tarvo::ValueMate - 3);
  EXPECT_EQ(q.engine.search_current.mate, 2);
  EXPECT_NE(info.find("score mate 2"), std::string::npos) << info;

  q.Set("k7/8/1K6/8/8/8/8/7R b - - 0 1");
  q.SearchDepth(4);
  EXPECT_EQ(q.engine.search_current.mate, -1);
  EXPECT_NE(info.find("score mate -1"), std::string::npos) << info;
}

TEST(TarvoSearchTest, NoLegalMoveLeavesNoBestMove) {
  QuietEngine q;
  q.Set("k7/1Q6/1K6/8/8/8/8/8 b - - 0 1");
  q.SearchDepth(3);
  EXPECT_EQ(q.engine.search_best.move, 0);
}

TEST(TarvoSearchTest, RepetitionAndDeadDrawsScoreZero) {
  QuietEngine q;
  q.Set("8/8/4k3/8/8/3BK3/8/8 w - - 0 1");
  q.SearchDepth(5);
  EXPECT_EQ(q.engine.search_best.value, 0);
}

TEST(TarvoSearchTest, SearchLeavesTheInputBoardAsItWas) {
  QuietEngine q;
  q.Set("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
  const tarvo::board_t before = q.engine.input_board;
  q.SearchDepth(4);
  EXPECT_EQ(std::memcmp(&before, &q.engine.input_board, sizeof before), 0);
  EXPECT_NE(q.engine.search_best.move, 0);
}

// A clock that moves on by a fixed step every time the search reads it.
struct SteppingClock {
  i64 now = 0;
  i64 step;
  i64 reads = 0;
  explicit SteppingClock(i64 step_us) : step(step_us) {}
  i64 operator()() {
    ++reads;
    return now += step;
  }
};

TEST(TarvoSearchTest, TimeLimitStopsTheSearchAndKeepsABestMove) {
  QuietEngine q;
  auto clock = std::make_shared<SteppingClock>(100000);  // 0.1 s per reading
  q.engine.clock = [clock] { return (*clock)(); };
  q.Set("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
  q.engine.search_clear();
  q.engine.search_input.time_is_limited = true;
  q.engine.search_input.time_limit_1 = 4.0;
  q.engine.search_input.time_limit_2 = 4.0;
  const tarvo::board_t before = q.engine.input_board;
  q.engine.search();
  EXPECT_GE(q.engine.search_current.time, 1.0);
  EXPECT_LE(q.engine.search_current.time, 6.0);
  EXPECT_NE(q.engine.search_best.move, 0);
  EXPECT_FALSE(q.engine.search_stop);
  EXPECT_EQ(std::memcmp(&before, &q.engine.input_board, sizeof before), 0);
  // The stopped search took back every move it made on its own board.
  EXPECT_EQ(q.engine.current_board.key, before.key);
  EXPECT_EQ(q.engine.current_board.stack_size, before.stack_size);
  EXPECT_EQ(q.engine.current_board.square, before.square);
  EXPECT_EQ(q.engine.current_board.piece_list, before.piece_list);
}

TEST(TarvoSearchTest, EveryCheckReadsTheClock) {
  struct Case {
    bool whole_seconds;
    double limit;
    i64 now_us;  // deep inside one root move: nothing else reads the clock
  };
  for (const Case& c : {Case{true, 4.0, 4000000}, Case{false, 0.5, 600000}}) {
    QuietEngine q;
    i64 now = 0;
    q.engine.clock = [&now] { return now; };
    q.engine.timer_whole_seconds = c.whole_seconds;
    q.engine.search_clear();
    q.engine.search_input.time_is_limited = true;
    q.engine.search_input.time_limit_1 = c.limit;
    q.engine.search_input.time_limit_2 = c.limit;
    q.engine.search_info.can_stop = true;
    q.engine.my_timer_start(q.engine.search_current.timer);
    q.engine.search_update_current();
    now = c.now_us;
    q.engine.search_check();
    EXPECT_TRUE(q.engine.search_stop) << "whole seconds " << c.whole_seconds;
  }
}

// The game's limit holds by the clock even where one root move's subtree
// takes longer than the whole limit: on a clock that runs 100,000 nodes a
// second (a slow or loaded machine) the search ends at the first check
// after four seconds, in every position.
TEST(TarvoSearchTest, TheTimeLimitHoldsInsideALongRootMove) {
  for (const char* fen :
       {"r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "2kr3r/pp1q1ppp/2n1b3/3p4/3P4/2PB1N2/P1Q2PPP/R4RK1 b - - 3 15", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"}) {
    QuietEngine q;
    q.engine.clock = [&q] { return q.engine.search_current.node_nb * 10; };
    q.Set(fen);
    q.engine.search_clear();
    q.engine.search_input.time_is_limited = true;
    q.engine.search_input.time_limit_1 = 4.0;
    q.engine.search_input.time_limit_2 = 4.0;
    q.engine.search();
    EXPECT_LE(q.engine.search_current.node_nb, 400000 + q.engine.search_info.check_inc) << fen;
    EXPECT_NE(q.engine.search_best.move, 0) << fen;
  }
}

TEST(TarvoSearchTest, WholeSecondsDecideTheStop) {
  QuietEngine q;
  i64 now = 0;
  q.engine.clock = [&now] { return now; };
  q.engine.search_clear();
  q.engine.search_input.time_is_limited = true;
  q.engine.search_input.time_limit_1 = 4.0;
  q.engine.search_input.time_limit_2 = 4.0;
  q.engine.search_info.can_stop = true;
  q.engine.my_timer_start(q.engine.search_current.timer);
  now = 3999999;
  q.engine.search_update_current();
  q.engine.search_check();
  EXPECT_FALSE(q.engine.search_stop);
  now = 4000000;
  q.engine.search_update_current();
  q.engine.search_check();
  EXPECT_TRUE(q.engine.search_stop);
}

TEST(TarvoSearchTest, OuterStopEndsAnInfiniteSearch) {
  QuietEngine q;
  i64 reads = 0;
  q.engine.clock = [&q, &reads] {
    if (++reads == 200) q.engine.search_info.stop = true;
    return reads * 1000;
  };
  q.Set("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
  q.engine.search_clear();
  q.engine.search_input.infinite = true;
  q.engine.search();
  EXPECT_GE(reads, 200);
  EXPECT_NE(q.engine.search_best.move, 0);
}

TEST(TarvoSearchTest, AStoppedIterationKeepsItsBestMove) {
  QuietEngine q;
  std::string last;
  q.engine.info_output = [&q, &last](std::string_view line) {
    if (line.rfind("info depth ", 0) != 0) return;
    last = std::string(line);
    // Stop as soon as depth 5 has a best move of its own.
    if (last.rfind("info depth 5 ", 0) == 0) q.engine.search_info.stop = true;
  };
  q.Set("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
  q.engine.search_clear();
  q.engine.search_input.infinite = true;
  q.engine.search();
  EXPECT_EQ(q.engine.search_best.depth, 5);
  const std::string pv = last.substr(last.find(" pv ") + 4);
  EXPECT_EQ(pv.substr(0, pv.find(' ')), q.engine.move_to_string(q.engine.search_best.move)) << last;
}

TEST(TarvoSearchTest, BestMovesAreLegalAlongRandomGames) {
  QuietEngine q;
  tarvo::TarvoChess& t = q.engine;
  std::mt19937 rng(2024);
  i64 searched = 0;
  for (const char* fen :
       {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"}) {
    tarvo::board_t& board = q.Set(fen);
    for (int ply = 0; ply < 30; ++ply) {
      tarvo::list_t legal;
      t.gen_legal_moves(legal, board);
      if (legal.size == 0) break;
      if (ply % 5 == 0) {
        q.SearchDepth(3);
        const i64 best = t.search_best.move;
        EXPECT_NE(std::find(legal.move.begin(), legal.move.begin() + legal.size, best), legal.move.begin() + legal.size)
            << t.move_to_string(best) << " at ply " << ply << " of " << fen;
        ++searched;
      }
      tarvo::undo_t undo;
      t.move_do(board, legal.move[rng() % legal.size], undo);
    }
  }
  EXPECT_GT(searched, 10);
}

TEST(TarvoSearchTest, AQuicklySolvedPositionStillEndsAtItsTimeLimit) {
  QuietEngine q;
  // 100 us per reading: every round of 63 iterations of this dead draw
  // takes well under a second, so only a clock that keeps running across
  // the rounds ever reaches the limit.
  i64 reads = 0;
  q.engine.clock = [&q, &reads] {
    if (++reads == 1000000) q.engine.search_info.stop = true;  // a hung search ends the test
    return reads * 100;
  };
  q.Set("8/8/4k3/8/8/3K4/8/8 w - - 0 1");
  q.engine.search_clear();
  q.engine.search_input.time_is_limited = true;
  q.engine.search_input.time_limit_1 = 2.0;
  q.engine.search_input.time_limit_2 = 2.0;
  q.engine.search();
  EXPECT_LT(reads, 1000000);
  EXPECT_GE(q.engine.search_current.time, 2.0);
}

TEST(TarvoSearchTest, SingleLegalMoveStopsAtDepthFourOrTheSmallerDepthAsked) {
  for (const i64 asked : {0, 2, 6}) {
    QuietEngine q;
    q.Set("k7/2Q5/7p/8/8/8/8/K7 b - - 0 1");  // only h6-h5
    q.engine.search_clear();
    q.engine.search_input.time_is_limited = true;
    q.engine.search_input.time_limit_1 = 100.0;
    q.engine.search_input.time_limit_2 = 100.0;
    q.engine.search_input.depth_is_limited = asked > 0;
    q.engine.search_input.depth_limit = asked;
    q.engine.search();
    EXPECT_EQ(q.engine.search_best.depth, asked == 2 ? 2 : 4) << "asked " << asked;
  }
}

}  // namespace

namespace {

// Past 60 % of the time, an iteration whose best move changed is followed
// by another one; an iteration that kept its best move ends the search. The
// clock is scripted by the depth being searched: 0 s before depth D, 3 s
// (past 60 % of 4 s, short of the limit) during D, 4 s once D + 1 begins, so
// that a started iteration D + 1 stops at its first check.
TEST(TarvoSearchTest, PastSixtyPercentOnlyAChangedBestMoveEarnsAnotherIteration) {
  struct Case {
    const char* fen;
    i64 depth;
    bool changed;  // the best move of depth D differs from that of D - 1
  };
  const Case cases[] = {
      {"r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4", 7, false},
      {"r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4", 8, true},
      {"rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2", 6, true},
      {"rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2", 7, false},
      {"2kr3r/pp1q1ppp/2n1b3/3p4/3P4/2PB1N2/P1Q2PPP/R4RK1 b - - 3 15", 8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fen) + " at depth " + std::to_string(c.depth));
    QuietEngine q;
    tarvo::TarvoChess& t = q.engine;
    t.clock = [&t, &c] {
      const i64 d = t.search_root.depth;
      return d > c.depth ? 4000000 : d == c.depth ? 3000000 : 0;
    };
    std::vector<std::string> best_by_depth(1);
    t.iteration_done = [&] { best_by_depth.push_back(t.move_to_string(t.search_best.move)); };
    q.Set(c.fen);
    t.search_clear();
    t.search_input.time_is_limited = true;
    t.search_input.time_limit_1 = 4.0;
    t.search_input.time_limit_2 = 4.0;
    t.search();
    ASSERT_GT(best_by_depth.size(), static_cast<std::size_t>(c.depth));
    EXPECT_EQ(best_by_depth[c.depth] != best_by_depth[c.depth - 1], c.changed);
    EXPECT_EQ(t.search_root.depth, c.changed ? c.depth + 1 : c.depth);
  }
}

// A fixed time a move (a front end's movetime) is used in full: the rules
// that end a clock's share early, an easy move past 20 % of the time and a
// steady best move past 60 %, do not apply. The clock is scripted as above:
// `seconds` during depth D, 4 s once D + 1 begins.
TEST(TarvoSearchTest, AFixedTimeIsUsedInFull) {
  struct Case {
    const char* what;
    const char* fen;
    i64 depth;
    i64 seconds;
    bool fixed;
    i64 lastDepth;  // the depth being searched when the search ended
  };
  const char* steady = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4";
  const char* easy = "4k3/pp6/8/3q4/4P3/8/PP6/4K3 w - - 0 1";
  const Case cases[] = {
      {"a steady best move past 60 %", steady, 7, 3, false, 7},
      {"a steady best move past 60 %, fixed", steady, 7, 3, true, 8},
      {"an easy move past 20 %", easy, 3, 1, false, 3},
      {"an easy move past 20 %, fixed", easy, 3, 1, true, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QuietEngine q;
    tarvo::TarvoChess& t = q.engine;
    t.clock = [&t, &c] {
      const i64 d = t.search_root.depth;
      return d > c.depth ? 4000000 : d == c.depth ? c.seconds * 1000000 : 0;
    };
    q.Set(c.fen);
    t.search_clear();
    t.search_input.time_is_limited = true;
    t.search_input.time_limit_1 = 4.0;
    t.search_input.time_limit_2 = 4.0;
    t.search_input.time_is_fixed = c.fixed;
    t.search();
    EXPECT_EQ(t.search_root.depth, c.lastDepth);
  }
}

// A pawn ending may hold a zugzwang, where passing would be the best move;
// so the null move is never tried there. Here it would make Kf3 look safe,
// but Kf3 loses the race against the b-pawn: the king has to stay near c2.
TEST(TarvoSearchTest, APawnEndingIsJudgedWithoutPassing) {
  QuietEngine q;
  q.Set("8/8/1p6/8/3k4/8/P3K3/8 w - - 0 1");
  q.SearchDepth(10);
  const std::string best = q.engine.move_to_string(q.engine.search_best.move);
  EXPECT_TRUE(best == "e2d2" || best == "e2d1" || best == "e2e1") << best;
  EXPECT_GE(q.engine.search_best.value, -30) << best;
}

}  // namespace
