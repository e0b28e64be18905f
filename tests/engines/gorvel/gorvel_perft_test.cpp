// Perft counts of engine 3 against the published figures of the common test
// positions.
#include <gtest/gtest.h>

#include <string>

#include "engines/gorvel/gorvelchess/perft.h"
#include "engines/gorvel/gorvelchess/playable_board.h"

namespace {

struct PerftCase {
  const char* fen;
  int depth;
  std::int64_t nodes;
};

const PerftCase kCases[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 4, 197281},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3, 97862},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 5, 674624},
    {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 4, 422333},
    {"r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", 4, 422333},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3, 62379},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 3, 89890},
};

TEST(GorvelPerft, MatchesPublishedCounts) {
  gorvel::PlayableBoard pb;
  for (const PerftCase& c : kCases) {
    ASSERT_EQ(pb.board.FEN_To_Board(c.fen), "") << c.fen;
    EXPECT_EQ(gorvel::Perft(pb.board, c.depth), c.nodes) << c.fen;
  }
}

}  // namespace
