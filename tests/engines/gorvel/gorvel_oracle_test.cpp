// Differential test: the legal moves of engine 3 along random games from
// several positions against an independent engine's perft 1; on the way,
// every position goes out as FEN and comes back the same.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "engines/common/fen_position.h"
#include "engines/gorvel/gorvelchess/fen_record.h"
#include "tests/engines/gorvel/gorvel_test_util.h"
#include "tests/engines/stockfish_oracle.h"

namespace {

// Plays seeded random games from several starts and compares the legal moves at each position with
// those of a Stockfish process. Before that comparison the position is written as FEN, read back
// into a second board and written again, and both boards must agree. Perft at depth 1 must give
// the same count, then a random legal move leads to the next position.
TEST(GorvelOracle, LegalMovesOfRandomGamesMatch) {
  const std::string path = enginetest::FindOracle();
  if (path.empty()) GTEST_SKIP() << "stockfish not found";
  // Without this, writing to the oracle's pipe after that process has ended would kill the test
  // program instead of failing the write.
  signal(SIGPIPE, SIG_IGN);
  enginetest::Oracle oracle(path);
  ASSERT_TRUE(oracle.ok());

  // Castling, en passant, promotions and pins come early from these.
  const std::vector<std::string> starts = {
      gorvel::kStartFen,
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
      "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
      "8/P1k5/K7/8/8/8/6p1/8 b - - 0 1",
  };
  gorvel::Engine pb;
  gorvel::Engine copy;
  gorvel::Board& b = pb.board;
  // The fixed seed makes each run play the same games as long as the generated move order stays
  // the same.
  std::mt19937_64 rng(20261221);
  constexpr int kGames = 200;
  constexpr int kMaxPlies = 150;
  for (int game = 0; game < kGames; ++game) {
    const std::string& start = starts[game % starts.size()];
    ASSERT_EQ(b.FEN_To_Board(start), "");
    for (int ply = 0; ply < kMaxPlies; ++ply) {
      const std::string fen = chess::WriteFen(gorvel::FenRecordOf(b));
      const std::string position = "fen " + fen;
      chess::FenPosition record;
      ASSERT_EQ(chess::ReadFen(fen, record), "") << fen;
      copy.board.SetUp(gorvel::SetupOf(record));
      ASSERT_EQ(chess::WriteFen(gorvel::FenRecordOf(copy.board)), fen);
      ASSERT_EQ(gorveltest::Texts(gorveltest::LegalMoves(copy.board)).size(), gorveltest::LegalMoves(b).size()) << fen;
      const auto ours = gorveltest::Texts(gorveltest::LegalMoves(b));
      const std::set<std::string> ourSet(ours.begin(), ours.end());
      // The set drops duplicates, so equal sizes show that no move was generated twice.
      ASSERT_EQ(ourSet.size(), ours.size()) << position;
      ASSERT_EQ(ourSet, oracle.LegalMovesAt(position)) << "game " << game << " ply " << ply << ": " << position;
      std::int64_t perft = 0;
      gorvel::PerftDivide(b, 1, [&](const gorvel::Move&, std::int64_t n) { perft += n; });
      ASSERT_EQ(perft, static_cast<std::int64_t>(ours.size())) << position;
      ASSERT_EQ(gorvel::Perft(b, 1), perft) << position;
      // Stopping at mate or stalemate also keeps the modulo below from dividing by zero.
      if (ours.empty() || b.fiftyMoveNr >= 100) break;
      const std::string& pick = ours[rng() % ours.size()];
      const gorvel::Move m = b.FindMoveOnBoard(pick);
      ASSERT_TRUE(b.MakeMove(m)) << position << " " << pick;
    }
  }
}

}  // namespace
