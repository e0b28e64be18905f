// Differential test: the legal moves of engine 2 along random games from
// several positions against an independent engine's perft 1.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "tests/engines/stockfish_oracle.h"
#include "tests/engines/tarvo/tarvo_test_util.h"

namespace {

using namespace tarvo_test;

// Plays random games and, before each move, compares the engine's legal moves with the oracle's.
// The engine advances its own board with move_do while the oracle gets the start position plus the
// move texts, so both must be extended by the same move. The fixed seed makes a failing game
// repeatable.
TEST(TarvoOracle, LegalMovesOfRandomGamesMatch) {
  const std::string path = enginetest::FindOracle();
  if (path.empty()) GTEST_SKIP() << "stockfish not found";
  // Writing to a child process that has exited would otherwise kill the test run.
  signal(SIGPIPE, SIG_IGN);
  enginetest::Oracle oracle(path);
  ASSERT_TRUE(oracle.ok());

  TarvoChess t;
  std::mt19937_64 rng(20261221);
  constexpr int kGames = 100;
  constexpr int kMaxPlies = 150;
  for (int game = 0; game < kGames; ++game) {
    const std::string& start = kGamePositions[static_cast<std::size_t>(game) % kGamePositions.size()];
    board_t board = FromFen(t, start);
    std::string position = "fen " + start + " moves";
    for (int ply = 0; ply < kMaxPlies; ++ply) {
      list_t list;
      t.gen_legal_moves(list, board);
      const std::vector<std::string> ours = MoveTexts(t, list);
      const std::set<std::string> ourSet(ours.begin(), ours.end());
      // The set drops duplicates, so equal sizes show that no move was generated twice.
      ASSERT_EQ(ourSet.size(), ours.size()) << position;
      ASSERT_EQ(ourSet, oracle.LegalMovesAt(position)) << "game " << game << " ply " << ply << ": " << position;
      if (ours.empty() || board.ply_count >= 100) break;
      const std::string& pick = ours[rng() % ours.size()];
      tarvo::undo_t undo;
      // pick refers into ours, so the pointer difference is its index, which list.move shares.
      t.move_do(board, list.move[static_cast<std::size_t>(&pick - ours.data())], undo);
      position += " " + pick;
    }
  }
}

}  // namespace
