// Perft counts against the published figures of the common test positions.
#include <gtest/gtest.h>

#include <string>

#include "engines/tarvo/tarvochess/tarvo_chess.h"

namespace {

using tarvo::i64;

struct PerftCase {
  const char* name;
  const char* fen;
  i64 depth;
  i64 nodes;
};

constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* kKiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

const PerftCase kCases[] = {
    {"start", kStart, 1, 20},
    {"start", kStart, 2, 400},
    {"start", kStart, 3, 8902},
    {"start", kStart, 4, 197281},
    {"start", kStart, 5, 4865609},
    {"kiwipete", kKiwipete, 1, 48},
    {"kiwipete", kKiwipete, 2, 2039},
    {"kiwipete", kKiwipete, 3, 97862},
    {"kiwipete", kKiwipete, 4, 4085603},
    {"position3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 5, 674624},
    {"position4", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 4, 422333},
    {"position4 mirrored", "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", 4, 422333},
    {"position5", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 4, 2103487},
    {"position6", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 4, 3894594},
};

class TarvoPerftTest : public testing::TestWithParam<PerftCase> {};

TEST_P(TarvoPerftTest, MatchesPublishedCountAndLeavesBoardUnchanged) {
  const PerftCase& c = GetParam();
  tarvo::TarvoChess t;
  tarvo::board_t board;
  t.board_from_fen(board, c.fen);
  std::string before, after;
  t.board_to_fen(board, before, true);
  const tarvo::u64 key = board.key;
  EXPECT_EQ(t.perft(board, c.depth), c.nodes);
  t.board_to_fen(board, after, true);
  EXPECT_EQ(after, before);
  EXPECT_EQ(board.key, key);
}

INSTANTIATE_TEST_SUITE_P(Positions, TarvoPerftTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PerftCase>& info) {
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (ch == ' ') ch = '_';
                           return n + "_depth" + std::to_string(info.param.depth);
                         });

}  // namespace
