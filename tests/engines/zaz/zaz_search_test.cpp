// The iterative-deepening search, with the clock and the random term under
// the test's control.
#include <algorithm>
#include <atomic>
#include <ostream>

#include "tests/engines/zaz/controlled_zaz.h"
#include "tests/engines/zaz/zaz_test_util.h"

namespace zazeval {
namespace {

constexpr const char* kMiddlegame = "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 1";

class Search : public ControlledZaz {};

TEST_F(Search, MateInOneEndsTheDeepening) {
  Fen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
  EXPECT_EQ(z.FindMove(), "a1a8");
  EXPECT_EQ(z.mainValue, 31872);
  EXPECT_EQ(z.iteration, 1);
  EXPECT_EQ(z.Comment(), "");  // a mate at ply 2 is not announced
}

TEST_F(Search, SideWithoutMovesGetsNoMove) {
  struct Case {
    const char* fen;
    i64 value;
  };
  for (const Case& c : {Case{"R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", -32000},  // checkmated
                        Case{"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 0}}) {       // stalemated
    Fen(c.fen);
    const zaztest::Snapshot before = zaztest::Take(z);
    EXPECT_EQ(z.FindMove(), "") << c.fen;
    EXPECT_EQ(z.mainValue, c.value) << c.fen;
    EXPECT_EQ(z.iteration, 1) << c.fen;
    EXPECT_TRUE(zaztest::SameState(zaztest::Take(z), before)) << c.fen;
  }
}

TEST_F(Search, SingleLegalMoveStopsAfterTheFirstIteration) {
  Fen("7k/8/8/8/8/8/8/6RK b - - 0 1");
  ASSERT_EQ(Legal(), std::vector<std::string>{"h8h7"});
  EXPECT_EQ(z.FindMove(), "h8h7");
  EXPECT_EQ(z.iteration, 1);
  EXPECT_EQ(z.rootMoveCount, 1);
}

TEST_F(Search, FirstIterationCompletesWhateverTheClockSays) {
  Fen(kMiddlegame);
  std::string firstBest;
  i64 firstNodes = 0;
  z.onIteration = [&] {
    if (z.iteration != 1) return;
    firstBest = ZAZ::sq2str(z.mainLine.a[1].fromsquare) + ZAZ::sq2str(z.mainLine.a[1].tosquare);
    firstNodes = z.nodeCount;
  };
  z.FindMove();
  ASSERT_FALSE(firstBest.empty());

  step = 10'000'000;  // ten seconds pass at every reading
  EXPECT_EQ(z.FindMove(), firstBest);
  EXPECT_EQ(z.iteration, 1);
  EXPECT_EQ(z.nodeCount, firstNodes);
  EXPECT_FALSE(z.timedOut);
}

TEST_F(Search, TimeOutLeavesTheGameAsItWas) {
  Fen(kMiddlegame);
  // Some moves made in the game, so the stack holds more than the set-up.
  for (const char* m : {"e3e4", "d5e4", "d2e4"}) ASSERT_NE(z.DoMoveByStr(m), "");
  const zaztest::Snapshot before = zaztest::Take(z);
  step = 2000;  // two milliseconds per reading
  const std::string move = z.FindMove();
  EXPECT_TRUE(z.timedOut);
  EXPECT_GE(z.iteration, 2);
  EXPECT_TRUE(zaztest::SameState(zaztest::Take(z), before));
  EXPECT_EQ(z.ply, 1);
  const auto legal = Legal();
  EXPECT_NE(std::find(legal.begin(), legal.end(), move), legal.end()) << move;
}

TEST_F(Search, TimeLimitIsWholeSecondsOrMilliseconds) {
  struct Case {
    i64 seconds;
    i64 milliseconds;
    i64 stopReading;  // clock value of the reading that ends the search
  };
  for (const Case& c : {Case{4, 0, 4'000'000}, Case{2, 0, 2'000'000}, Case{4, 1500, 1'500'000}}) {
    Fen(kMiddlegame);
    ZAZ::timeLimit = c.seconds;
    z.timeLimitMs = c.milliseconds;
    now = 0;
    step = 2000;
    z.FindMove();
    EXPECT_TRUE(z.timedOut) << c.seconds << " " << c.milliseconds;
    EXPECT_EQ(now, c.stopReading + step) << c.seconds << " " << c.milliseconds;
    EXPECT_EQ(z.timer.elapsed, c.stopReading / 1'000'000);
  }
}

TEST_F(Search, StopRequestEndsTheSearchAtOnce) {
  Fen(kMiddlegame);
  std::atomic<bool> stop{false};
  z.stopRequest = &stop;
  std::string firstBest;
  z.onIteration = [&] {
    if (z.iteration == 1) firstBest = ZAZ::sq2str(z.mainLine.a[1].fromsquare) + ZAZ::sq2str(z.mainLine.a[1].tosquare);
  };
  i64 nodesAtStop = -1;
  // The request arrives during the second iteration, as from another thread.
  z.clock = [&] {
    if (z.iteration == 2 && !stop) {
      stop = true;
      nodesAtStop = z.nodeCount;
    }
    return i64{0};
  };
  const zaztest::Snapshot before = zaztest::Take(z);
  const std::string move = z.FindMove();
  EXPECT_EQ(z.iteration, 2);
  EXPECT_TRUE(z.timedOut);
  EXPECT_LE(z.nodeCount, nodesAtStop + 2);
  EXPECT_TRUE(zaztest::SameState(zaztest::Take(z), before));
  EXPECT_FALSE(move.empty());
  EXPECT_FALSE(firstBest.empty());
}

TEST_F(Search, IterationCallbackSeesEveryCompletedIteration) {
  Fen(kMiddlegame);
  std::vector<i64> iterations;
  std::vector<i64> nodes;
  z.onIteration = [&] {
    iterations.push_back(z.iteration);
    nodes.push_back(z.nodeCount);
    EXPECT_NE(z.mainLine.a[1].movpiece, 0);
  };
  z.FindMove();
  EXPECT_EQ(iterations, (std::vector<i64>{1, 2, 3, 4}));
  EXPECT_TRUE(std::is_sorted(nodes.begin(), nodes.end()));
}

TEST_F(Search, FailLowIsSearchedAgainWithAnOpenWindow) {
  // The first iteration does not see Nf2+ forking king and queen; from the
  // second on every move loses material, the cheapest being Rf1, which
  // gives up the exchange.
  Fen("6k1/pp3ppp/8/2b5/6n1/8/PPPPP1PP/2BQR2K w - - 0 1");
  std::vector<i64> values;
  std::vector<std::string> best;
  z.onIteration = [&] {
    values.push_back(z.mainValue);
    best.push_back(ZAZ::sq2str(z.mainLine.a[1].fromsquare) + ZAZ::sq2str(z.mainLine.a[1].tosquare));
  };
  EXPECT_EQ(z.FindMove(), "e1f1");
  ASSERT_GE(values.size(), 2u);
  EXPECT_NE(best[0], "e1f1");
  // Below the window of the second iteration, yet a real value.
  EXPECT_LT(values[1], values[0] - 128);
  EXPECT_GT(values[1], 2048);
  EXPECT_EQ(best[1], "e1f1");
}

TEST_F(Search, EveryRootMoveIsTriedInEveryIteration) {
  // Set-up positions have no last move, so the root's killers (earlier
  // best moves) are not tried early; they must still be tried.
  for (const char* fen : {"6k1/pp3ppp/8/2b5/6n1/8/PPPPP1PP/2BQR2K w - - 0 1", kMiddlegame,
                          "2r3k1/5pp1/7p/8/8/6P1/5P1P/3R2K1 b - - 0 1"}) {
    Fen(fen);
    const i64 legal = static_cast<i64>(Legal().size());
    std::vector<i64> counts;
    i64 failLows = 0;
    z.onIteration = [&] {
      // A fail-low re-search reports 2 by design.
      if (z.rootMoveCount == 2 && legal != 2) {
        ++failLows;
      } else {
        counts.push_back(z.rootMoveCount);
      }
    };
    z.FindMove();
    EXPECT_EQ(counts, std::vector<i64>(counts.size(), legal)) << fen;
    EXPECT_EQ(static_cast<i64>(counts.size()) + failLows, z.iteration) << fen;
  }
}

TEST_F(Search, RandomTermSeparatesEqualRootMoves) {
  // Mirror-symmetric rook moves along the first rank score alike; the
  // random term decides. Only the range 0..3 is drawn.
  Fen("4k3/8/8/8/8/8/8/R3K2R w - - 0 1");
  ZAZ::depthLimit = 1;
  std::vector<i64> ranges;
  ZAZ::rnd.source = [&](i64 range) {
    ranges.push_back(range);
    return i64{0};
  };
  z.FindMove();
  ASSERT_FALSE(ranges.empty());
  EXPECT_TRUE(std::all_of(ranges.begin(), ranges.end(), [](i64 r) { return r == 4; }));
  EXPECT_EQ(static_cast<i64>(ranges.size()), z.rootMoveCount);
}

TEST_F(Search, PrintsProgressAndTheChosenLine) {
  Fen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
  z.FindMove();
  // The last change of the main line, its line, then the final line.
  ASSERT_GE(lines.size(), 3u);
  const std::string& progress = lines[lines.size() - 3];
  EXPECT_EQ(progress.rfind("1 ply 0 sec. ", 0), 0u) << progress;
  EXPECT_EQ(progress.substr(progress.size() - 11), " nodes a1a8") << progress;
  EXPECT_EQ(lines[lines.size() - 2], "ev:124.50 a1a8 ");
  EXPECT_EQ(lines.back(), "ev:124.50 a1a8 ");
  Fen("R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1");
  z.FindMove();
  EXPECT_EQ(lines.back(), "ev:125.00 ");  // White's point of view
}

// Neither side can mate: a line that ends there scores 0, and so does a
// position that is dead already.
TEST_F(Search, ADeadPositionScoresAsADraw) {
  struct Case {
    const char* fen;
    std::vector<std::string> answers;  // empty for any
  };
  const Case cases[] = {
      {"q3k3/8/8/3N4/8/8/8/4K3 w - - 0 1", {"d5c7"}},  // the fork wins the queen: king and knight remain
      {"4k3/8/8/8/8/8/4r3/4K1N1 w - - 0 1", {"e1e2", "g1e2"}},
      {"8/8/4k3/8/8/3K4/8/5B2 w - - 0 1", {}},
  };
  for (const Case& c : cases) {
    Fen(c.fen);
    const std::string move = z.FindMove();
    if (!c.answers.empty()) {
      EXPECT_NE(std::find(c.answers.begin(), c.answers.end(), move), c.answers.end()) << c.fen << ": " << move;
    }
    EXPECT_EQ(z.mainValue, 0) << c.fen;
  }
}

struct Tactic {
  const char* name;
  const char* fen;
  std::vector<std::string> answers;
  i64 minValue;
};
// The case's name in test names and failure reports.
void PrintTo(const Tactic& t, std::ostream* os) { *os << t.name; }

class Tactics : public ControlledZaz, public ::testing::WithParamInterface<Tactic> {};

TEST_P(Tactics, FindsTheWinningMove) {
  const Tactic& t = GetParam();
  Fen(t.fen);
  const std::string move = z.FindMove();
  EXPECT_NE(std::find(t.answers.begin(), t.answers.end(), move), t.answers.end()) << move;
  EXPECT_GE(z.mainValue, t.minValue);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, Tactics,
    ::testing::Values(Tactic{"knight_fork", "q3k3/8/8/3N4/8/8/7P/4K3 w - - 0 1", {"d5c7"}, 500},
                      Tactic{"pawn_fork", "4k3/8/2n1n3/8/3P4/8/8/4K3 w - - 0 1", {"d4d5"}, -900},
                      Tactic{"mate_in_two", "7k/8/8/8/8/8/R7/1R4K1 w - - 0 1", {"a2a7", "b1b7"}, 31616},
                      Tactic{"promotion", "8/4P1k1/8/8/8/8/8/K7 w - - 0 1", {"e7e8q"}, 1500},
                      // Nothing was played before a set-up; a1 is a square like any other.
                      Tactic{"capture_on_a1", "3k4/8/8/8/8/8/1K6/q6R w - - 0 1", {"b2a1", "h1a1"}, 1000},
                      Tactic{"hanging_rook", "3r3k/8/8/8/8/8/3Q4/4K3 w - - 0 1", {"d2d8"}, 1500}),
    [](const ::testing::TestParamInfo<Tactic>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zazeval
