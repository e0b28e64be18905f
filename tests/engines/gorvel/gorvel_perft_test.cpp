// Perft counts of engine 3 against the published figures of the common test
// positions.
#include <gtest/gtest.h>

#include <string>

#include "engines/gorvel/gorvelchess/perft.h"
#include "engines/gorvel/gorvelchess/engine.h"
#include "tests/engines/perft_suite.h"

namespace {

TEST(GorvelPerft, MatchesPublishedCounts) {
  gorvel::Engine pb;
  for (const perft_suite::Case& c : perft_suite::CasesUpTo(700'000)) {
    ASSERT_EQ(pb.board.FEN_To_Board(c.fen), "") << c.fen;
    EXPECT_EQ(gorvel::Perft(pb.board, c.depth), c.nodes) << c.name << " depth " << c.depth;
  }
}

}  // namespace
