// Perft counts against the published figures of the common test positions.
#include <gtest/gtest.h>

#include <string>

#include "engines/zaz/zazchess/zaz.h"

namespace {

using zaz::i64;

struct PerftCase {
  const char* name;
  const char* fen;  // empty for the initial position after ResetGame
  i64 depth;
  i64 nodes;
};

const PerftCase kCases[] = {
    {"start", "", 1, 20},
    {"start", "", 2, 400},
    {"start", "", 3, 8902},
    {"start", "", 4, 197281},
    {"start", "", 5, 4865609},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 1, 48},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 2, 2039},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 3, 97862},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 4, 4085603},
    {"position3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4, 43238},
    {"position3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 5, 674624},
    {"position4", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 4, 422333},
    {"position4 mirrored", "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", 4, 422333},
    {"position5", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 4, 2103487},
    {"position6", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 4, 3894594},
};

class PerftTest : public testing::TestWithParam<PerftCase> {};

TEST_P(PerftTest, MatchesPublishedCount) {
  const PerftCase& c = GetParam();
  zaz::ZAZ z;
  if (*c.fen != '\0') {
    std::string error;
    ASSERT_TRUE(z.SetupFen(c.fen, error)) << error;
  }
  const std::string before = z.GetFen();
  EXPECT_EQ(z.Perft(c.depth), c.nodes);
  EXPECT_EQ(z.GetFen(), before);
}

INSTANTIATE_TEST_SUITE_P(Positions, PerftTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PerftCase>& info) {
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (ch == ' ') ch = '_';
                           return n + "_depth" + std::to_string(info.param.depth);
                         });

TEST(PerftDivide, ListsLegalRootMovesInGenerationOrderWithPromotionLetters) {
  zaz::ZAZ z;
  std::string error;
  // White: e7 pawn may promote straight or by taking on d8; the king is on a1.
  ASSERT_TRUE(z.SetupFen("3r3k/4P3/8/8/8/8/8/K7 w - - 0 1", error)) << error;
  const auto divide = z.PerftDivide(1);
  std::vector<std::string> moves;
  i64 total = 0;
  for (const auto& [move, nodes] : divide) {
    moves.push_back(move);
    total += nodes;
  }
  const std::vector<std::string> expected = {"e7d8q", "e7d8r", "e7d8b", "e7d8n", "e7e8q", "e7e8r",
                                             "e7e8b", "e7e8n", "a1b2", "a1a2", "a1b1"};
  EXPECT_EQ(moves, expected);
  EXPECT_EQ(total, 11);
  i64 depth2 = 0;
  for (const auto& entry : z.PerftDivide(2)) depth2 += entry.second;
  EXPECT_EQ(depth2, z.Perft(2));
}

}  // namespace
