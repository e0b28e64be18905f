// Perft counts against the published figures of the common test positions.
#include <gtest/gtest.h>

#include <string>

#include "engines/tarvo/tarvochess/tarvo_chess.h"
#include "tests/engines/perft_suite.h"

namespace {

// Runs perft on each suite case and compares the node count, then checks that the FEN text and the
// hash key are the same as before, so that a move not fully taken back shows up even when the
// count is right.
class TarvoPerftTest : public testing::TestWithParam<perft_suite::Case> {};

TEST_P(TarvoPerftTest, MatchesPublishedCountAndLeavesBoardUnchanged) {
  const perft_suite::Case& c = GetParam();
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

INSTANTIATE_TEST_SUITE_P(Positions, TarvoPerftTest, testing::ValuesIn(perft_suite::CasesUpTo(5'000'000)),
                         [](const testing::TestParamInfo<perft_suite::Case>& info) {
                           // The depth keeps names unique when one position is run at several
                           // depths, as gtest requires.
                           return std::string(info.param.name) + "_depth" + std::to_string(info.param.depth);
                         });

}  // namespace
