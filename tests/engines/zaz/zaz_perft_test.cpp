// Perft counts against the published figures of the common test positions.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "engines/zaz/zazchess/zaz.h"
#include "tests/engines/perft_suite.h"

namespace {

using zaz::i64;

// Counts move-tree leaves with Perft and compares them with known totals, which exposes faults in
// move generation and in making and undoing moves. The parameterised cases load a position with
// SetupFen, while the other tests cover the initial position, a raised stop flag and the per-move
// split from PerftDivide.
class PerftTest : public testing::TestWithParam<perft_suite::Case> {};

TEST_P(PerftTest, MatchesPublishedCount) {
  const perft_suite::Case& c = GetParam();
  zaz::ZAZ z;
  std::string error;
  ASSERT_TRUE(z.SetupFen(c.fen, error)) << error;
  const std::string before = z.GetFen();
  EXPECT_EQ(z.Perft(c.depth), c.nodes);
  // Every move made during the count must have been taken back.
  EXPECT_EQ(z.GetFen(), before);
}

INSTANTIATE_TEST_SUITE_P(Positions, PerftTest, testing::ValuesIn(perft_suite::CasesUpTo(5'000'000)),
                         [](const testing::TestParamInfo<perft_suite::Case>& info) {
                           // GoogleTest needs unique names, and one position can appear at several
                           // depths, so the depth is part of the name.
                           return std::string(info.param.name) + "_depth" + std::to_string(info.param.depth);
                         });

TEST(PerftFromInitialPosition, MatchesTheSuite) {
  zaz::ZAZ z;
  // The counts start at depth 1, so index 3 holds depth 4.
  EXPECT_EQ(z.Perft(4), perft_suite::Positions().front().counts[3]);
}

TEST(PerftStop, ARaisedStopEndsTheCountAndKeepsThePosition) {
  zaz::ZAZ z;
  // The flag is raised before the count begins, so not even one root move may be reported.
  std::atomic<bool> stop{true};
  z.stopRequest = &stop;
  const std::string before = z.GetFen();
  std::vector<std::string> reported;
  EXPECT_FALSE(z.PerftDivide(3, [&](const std::string& move, i64) { reported.push_back(move); }));
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(z.GetFen(), before);
  // With the flag detached, the same engine must again give a full count.
  z.stopRequest = nullptr;
  EXPECT_EQ(z.Perft(3), 8902);
}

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
  // Two target squares with four promotion pieces each, plus three king moves, make the 11 moves.
  // At depth 1 each counts as one node, so the total is 11 too.
  const std::vector<std::string> expected = {"e7d8q", "e7d8r", "e7d8b", "e7d8n", "e7e8q", "e7e8r",
                                             "e7e8b", "e7e8n", "a1b2",  "a1a2",  "a1b1"};
  EXPECT_EQ(moves, expected);
  EXPECT_EQ(total, 11);
  i64 depth2 = 0;
  // The parts of a split must add up to the plain count at the same depth.
  for (const auto& entry : z.PerftDivide(2)) depth2 += entry.second;
  EXPECT_EQ(depth2, z.Perft(2));
}

}  // namespace
