// Perft counts against the published figures of the common test positions.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engines/zaz/zazchess/zaz.h"
#include "tests/engines/perft_suite.h"

namespace {

using zaz::i64;
using Divide = std::vector<std::pair<std::string, i64>>;

// The referee's own legality: every generated move made, the own king tested.
i64 RefereePerft(zaz::ZAZ& z, i64 depth) {
  // Depth 0 counts the position itself as one node, so a call at depth 1 returns the number of
  // legal moves.
  if (depth == 0) return 1;
  z.InitMovGen();
  // The moves are copied because the recursive call runs InitMovGen on the same object and so
  // refills genList while this loop is still going. The generated moves sit at indices 1 to
  // genCount, hence the offset of one at both ends.
  const std::vector<zaz::MOVETYPE> moves(z.genList.begin() + 1, z.genList.begin() + 1 + z.genCount);
  i64 nodes = 0;
  for (const zaz::MOVETYPE& m : moves) {
    // The generator may list moves that leave the own king attacked, so each one must pass IsLegal
    // before it is made.
    if (!z.IsLegal(m)) continue;
    z.DoMove(m);
    nodes += RefereePerft(z, depth - 1);
    z.UndoMove();
  }
  return nodes;
}

// Splits the referee's count by root move. The entries keep generation order, and callers compare
// whole vectors, so a change of order fails a test just as a wrong count does.
Divide RefereeDivide(zaz::ZAZ& z, i64 depth) {
  z.InitMovGen();
  const std::vector<zaz::MOVETYPE> moves(z.genList.begin() + 1, z.genList.begin() + 1 + z.genCount);
  Divide divide;
  for (const zaz::MOVETYPE& m : moves) {
    if (!z.IsLegal(m)) continue;
    z.DoMove(m);
    // The move has already been made here, so the remaining depth is one less. At depth 1 each
    // legal move is entered with a count of 1.
    divide.emplace_back(zaz::ZAZ::MoveCoords(m), RefereePerft(z, depth - 1));
    z.UndoMove();
  }
  return divide;
}

class PerftTest : public testing::TestWithParam<perft_suite::Case> {};

TEST_P(PerftTest, MatchesPublishedCount) {
  const perft_suite::Case& c = GetParam();
  zaz::ZAZ z;
  std::string error;
  ASSERT_TRUE(z.SetupFen(c.fen, error)) << error;
  const std::string before = z.GetFen();
  // The count makes and takes back moves on this very object, so the FEN is compared afterwards to
  // catch a move that was not fully undone.
  EXPECT_EQ(z.Perft(c.depth), c.nodes);
  EXPECT_EQ(z.GetFen(), before);
}

INSTANTIATE_TEST_SUITE_P(Positions, PerftTest, testing::ValuesIn(perft_suite::CasesUpTo(5'000'000)),
                         [](const testing::TestParamInfo<perft_suite::Case>& info) {
                           // GoogleTest needs a distinct name for each case, so the depth is
                           // joined to the position's name.
                           return std::string(info.param.name) + "_depth" + std::to_string(info.param.depth);
                         });

TEST(PerftFromInitialPosition, MatchesTheSuite) {
  zaz::ZAZ z;
  // The suite's counts start at depth 1, so index 3 holds the figure for depth 4.
  EXPECT_EQ(z.Perft(4), perft_suite::Positions().front().counts[3]);
}

TEST(PerftStop, ARaisedStopEndsTheCountAndKeepsThePosition) {
  zaz::ZAZ z;
  std::atomic<bool> stop{true};
  z.stopRequest = &stop;
  const std::string before = z.GetFen();
  std::vector<std::string> reported;
  // The flag is up before the count begins, so the call returns false and no root move reaches the
  // callback.
  EXPECT_FALSE(z.PerftDivide(3, [&](const std::string& move, i64) { reported.push_back(move); }));
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(z.GetFen(), before);
  // The flag itself is still true. Detaching it lets the next count run to its end, which also
  // shows that the earlier stop leaves nothing behind.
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
  // Captures on d8 come before the straight promotions, each in the order q, r, b, n, and the
  // king's moves follow: 4 + 4 + 3 = 11.
  const std::vector<std::string> expected = {"e7d8q", "e7d8r", "e7d8b", "e7d8n", "e7e8q", "e7e8r",
                                             "e7e8b", "e7e8n", "a1b2",  "a1a2",  "a1b1"};
  EXPECT_EQ(moves, expected);
  EXPECT_EQ(total, 11);
  i64 depth2 = 0;
  for (const auto& entry : z.PerftDivide(2)) depth2 += entry.second;
  EXPECT_EQ(depth2, z.Perft(2));
}

// Each position puts one rule of legality to the test, at the root and at
// the last ply, which is counted apart: the divide must list the referee's
// legal moves in its order, with its counts.
TEST(PerftAgainstTheReferee, DivideMatchesMakingEveryMove) {
  struct Case {
    const char* what;
    const char* fen;
  };
  const Case cases[] = {
      {"pins on a file, a diagonal and against a knight", "4r1k1/8/8/8/4R2q/2b5/3P1N2/4K3 w - - 0 1"},
      {"double check: only the king moves, not along the rook's line", "4k3/8/8/8/8/3Q1n2/8/r3K2R w K - 0 1"},
      {"a bishop's check blocked by a double step, a knight or taken", "4k3/8/8/b7/8/8/1PP5/RN2K3 w Q - 0 1"},
      {"en passant takes the pawn that gives check", "8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1"},
      {"en passant would uncover a check along the rank", "8/8/8/KPp4r/8/8/8/7k w - c6 0 2"},
      {"promotions, with captures and checks", "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zaz::ZAZ z;
    std::string error;
    ASSERT_TRUE(z.SetupFen(c.fen, error)) << error;
    for (i64 depth = 1; depth <= 3; ++depth) EXPECT_EQ(z.Perft(depth), RefereePerft(z, depth)) << "depth " << depth;
    // Comparing move by move also exposes errors that cancel out in the total.
    EXPECT_EQ(z.PerftDivide(3), RefereeDivide(z, 3));
    // The FEN must come back exactly as written, including the target square c6 in the case where
    // the en-passant capture itself is illegal.
    EXPECT_EQ(z.GetFen(), c.fen);
  }
}

// Random games reach the checks, pins, promotions and en-passant captures
// that no hand-picked list foresees.
TEST(PerftAgainstTheReferee, DivideMatchesMakingEveryMoveAlongRandomGames) {
  const char* starts[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
      "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
  };
  // The fixed seed repeats the same games on every run. One generator serves all the starts, so
  // adding or reordering starts changes the games that come after.
  std::mt19937_64 rng(7);
  for (const char* start : starts) {
    for (int game = 0; game < 10; ++game) {
      zaz::ZAZ z;
      std::string error;
      ASSERT_TRUE(z.SetupFen(start, error)) << error;
      for (int ply = 0; ply < 100; ++ply) {
        const Divide expected = RefereeDivide(z, 2);
        ASSERT_EQ(z.PerftDivide(2), expected) << z.GetFen();
        // An empty list means mate or stalemate. The game has to end here, since the next line
        // takes a remainder by the list's size.
        if (expected.empty()) break;
        ASSERT_NE(z.DoMoveByStr(expected[rng() % expected.size()].first), "") << z.GetFen();
      }
    }
  }
}

}  // namespace
