// Differential test: the legal move sets of positions from random games
// against an independent engine's perft 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/engines/stockfish_oracle.h"
#include "tests/engines/zaz/zaz_test_util.h"

namespace {

TEST(ZazOracle, LegalMovesOfRandomGamesMatch) {
  const std::string path = enginetest::FindOracle();
  if (path.empty()) GTEST_SKIP() << "stockfish not found";
  signal(SIGPIPE, SIG_IGN);
  enginetest::Oracle oracle(path);
  ASSERT_TRUE(oracle.ok());

  std::mt19937_64 rng(20240611);
  constexpr int kGames = 300;
  constexpr int kMaxPlies = 160;
  long positions = 0;
  for (int game = 0; game < kGames; ++game) {
    zaz::ZAZ z;
    std::vector<zaztest::Snapshot> states{zaztest::Take(z)};
    for (int ply = 0; ply < kMaxPlies; ++ply) {
      const std::string fen = z.GetFen();
      const auto ours = zaztest::LegalMoves(z);
      const std::set<std::string> ourSet(ours.begin(), ours.end());
      ASSERT_EQ(ourSet.size(), ours.size()) << fen;
      ASSERT_EQ(ourSet, oracle.LegalMovesAt("fen " + fen)) << "game " << game << " ply " << ply << ": " << fen;
      ++positions;
      const std::string status = z.Comment();
      if (ours.empty()) {
        EXPECT_TRUE(status.find("Mate!") != std::string::npos) << fen << ": " << status;
        break;
      }
      if (z.FiftyMoveCnt() >= 100 || z.Repetition(false) >= 3) break;
      const std::string& pick = ours[rng() % ours.size()];
      ASSERT_NE(z.DoMoveByStr(pick), "") << fen << " " << pick;
      // A set-up of the same position gives the same moves (its piece table
      // is built afresh, so their order may differ).
      if (ply % 16 == 7) {
        zaz::ZAZ copy;
        zaztest::SetUp(copy, z.GetFen());
        auto fromFen = zaztest::LegalMoves(copy);
        auto fromGame = zaztest::LegalMoves(z);
        std::sort(fromFen.begin(), fromFen.end());
        std::sort(fromGame.begin(), fromGame.end());
        EXPECT_EQ(fromFen, fromGame) << z.GetFen();
        EXPECT_EQ(copy.GetFen(), z.GetFen());
      }
      states.push_back(zaztest::Take(z));
    }
    // Taking the whole game back passes through every earlier state.
    for (std::size_t i = states.size() - 1; i > 0; --i) {
      z.UndoMove();
      ASSERT_TRUE(zaztest::SameState(states[i - 1], zaztest::Take(z))) << "game " << game << " undo " << i;
    }
  }
  RecordProperty("positions", static_cast<int>(positions));
}

}  // namespace
