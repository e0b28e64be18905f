// Differential test: the legal move sets of positions from random games
// against an independent engine's perft 1.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/engines/zaz/zaz_test_util.h"

namespace {

std::string FindOracle() {
  if (const char* path = std::getenv("PATH")) {
    std::string p = path;
    std::size_t start = 0;
    while (start <= p.size()) {
      const std::size_t end = std::min(p.find(':', start), p.size());
      const std::string candidate = p.substr(start, end - start) + "/stockfish";
      if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
      start = end + 1;
    }
  }
  if (access("/usr/games/stockfish", X_OK) == 0) return "/usr/games/stockfish";
  return "";
}

// A child engine process spoken to over two pipes.
class Oracle {
 public:
  explicit Oracle(const std::string& path) {
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(toChild[0], 0);
      dup2(fromChild[1], 1);
      close(toChild[1]);
      close(fromChild[0]);
      execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    in_ = fdopen(toChild[1], "w");
    out_ = fdopen(fromChild[0], "r");
    Send("uci");
    while (ReadLine() != "uciok" && ok_) {
    }
  }
  ~Oracle() {
    if (in_ != nullptr) {
      Send("quit");
      std::fclose(in_);
    }
    if (out_ != nullptr) std::fclose(out_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  bool ok() const { return ok_ && in_ != nullptr && out_ != nullptr; }

  std::set<std::string> LegalMoves(const std::string& fen) {
    Send("position fen " + fen);
    Send("go perft 1");
    std::set<std::string> moves;
    for (;;) {
      const std::string line = ReadLine();
      if (!ok_ || line.rfind("Nodes searched", 0) == 0) break;
      const auto colon = line.find(':');
      if (colon != std::string::npos && colon >= 4 && colon <= 5) moves.insert(line.substr(0, colon));
    }
    return moves;
  }

 private:
  void Send(const std::string& line) {
    std::fputs((line + "\n").c_str(), in_);
    std::fflush(in_);
  }
  std::string ReadLine() {
    char buf[4096];
    if (std::fgets(buf, sizeof buf, out_) == nullptr) {
      ok_ = false;
      return "";
    }
    std::string s = buf;
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
  }

  pid_t pid_ = -1;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
  bool ok_ = true;
};

TEST(ZazOracle, LegalMovesOfRandomGamesMatch) {
  const std::string path = FindOracle();
  if (path.empty()) GTEST_SKIP() << "stockfish not found";
  signal(SIGPIPE, SIG_IGN);
  Oracle oracle(path);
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
      ASSERT_EQ(ourSet, oracle.LegalMoves(fen)) << "game " << game << " ply " << ply << ": " << fen;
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
