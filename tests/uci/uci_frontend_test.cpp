// The UCI front end in-process: the session on the real engine 1, its
// answers read back as protocol lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engines/zaz/zazchess/zaz.h"
#include "tests/uci/session_driver.h"
#include "uci/engine_registry.h"

namespace {

class Frontend : public ::testing::Test {
 protected:
  std::vector<std::string> Run(const std::vector<std::string>& commands) { return driver_.Run(commands); }
  std::string Fen() { return driver_.Fen(); }

  uci_test::SessionDriver driver_{"zaz"};
};

TEST_F(Frontend, PerftDividesByRootMove) {
  const auto out = Run({"position startpos", "go perft 3"});
  EXPECT_NE(std::find(out.begin(), out.end(), "e2e4: 600"), out.end());
  EXPECT_NE(std::find(out.begin(), out.end(), "g1f3: 440"), out.end());
  EXPECT_EQ(out.back(), "Nodes searched: 8902");
}

// Position after the set-up below; every bad line must leave it as it is.
constexpr const char* kSetUp = "position fen r3k2r/1P6/8/3pP3/8/8/8/R3K2R w KQkq d6 0 2 moves e1f1 e8d8";

struct BadInput {
  const char* line;
  const char* error;             // expected part of the "info string error:" line
  bool answersBestmove = false;  // a refused search still answers "bestmove 0000"
};

const BadInput kBadInput[] = {
    {"xyzzy", "unknown command 'xyzzy'"},
    {"position", "position needs startpos or fen"},
    {"position somewhere", "position needs startpos or fen, not 'somewhere'"},
    {"position fen", "position fen without a FEN"},
    {"position startpos e2e4", "unexpected 'e2e4' in position"},
    {"position fen 8/8/8/8/8/8/8/8 w - - 0 1", "White has no king"},
    {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1", "side to move must be w or b"},
    {"position fen rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "malformed FEN"},
    {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", "FEN needs 4 or 6 fields"},
    {"position fen 4k3/8/8/8/8/8/8/4K2R w Kk - 0 1", "castling right 'k'"},
    {"position startpos moves e2e4 e7e5 e1e3", "illegal move 'e1e3'"},
    {"position startpos moves e2e4 e7e5 e4e5", "illegal move 'e4e5'"},
    {"position startpos moves e2e4 e7e5 z9e4", "malformed move 'z9e4'"},
    {"position startpos moves e2e4 e7e5 e2", "malformed move 'e2'"},
    {"position startpos moves e2e4 e7e5 g1f3x", "malformed move 'g1f3x'"},
    {"position startpos moves e2e4 e7e5 g1f3q", "illegal move 'g1f3q'"},
    {"position fen 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1 moves b7b8", "a promotion needs its piece letter"},
    {"position fen 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1 moves b7b8q e8e7 a1a2", "illegal move 'a1a2'"},
    {"go depth x", "go: depth needs a number, not 'x'", true},
    {"go movetime", "go: movetime needs a number", true},
    {"go depth 0", "depth must be at least 1", true},
    {"go sideways 3", "go: unknown parameter 'sideways'", true},
    {"go perft 0", "go perft needs a depth of at least 1, not 0"},
    {"go perft -99999999999999999999", "go perft needs a depth of at least 1"},
    {"go perft 3x", "go: perft needs a number, not '3x'"},
    {"go perft 2 depth 3", "go perft: unexpected 'depth'"},
    {"go depth 0 perft 2", "depth must be at least 1"},
    {"go wtime 1000 sideways", "go: unknown parameter 'sideways'", true},
    {"go infinite nodes", "go: nodes needs a number", true},
    {"go nodes 0", "go: nodes must be at least 1, not 0", true},
    {"go movetime -5", "go: movetime must be at least 1, not -5", true},
    {"go winc -5", "go: winc must be non-negative, not -5", true},
    {"setoption", "setoption needs"},
    {"setoption name Nonsense value 3", "unknown option 'Nonsense'"},
    {"setoption name OwnBook value maybe", "OwnBook takes true or false"},
    {"debug loud", "debug takes on or off"},
    {"bench 0", "bench takes one depth"},
};

TEST_F(Frontend, BadInputIsReportedAndLeavesThePositionAlone) {
  ASSERT_TRUE(Run({kSetUp}).empty());
  const std::string before = Fen();
  ASSERT_EQ(before, "Fen: r2k3r/1P6/8/3pP3/8/8/8/R4K1R w - - 2 3");
  for (const BadInput& c : kBadInput) {
    SCOPED_TRACE(c.line);
    const auto out = Run({c.line});
    ASSERT_EQ(out.size(), c.answersBestmove ? 2u : 1u);
    EXPECT_EQ(out[0].rfind("info string error: ", 0), 0u) << out[0];
    EXPECT_NE(out[0].find(c.error), std::string::npos) << out[0];
    if (c.answersBestmove) {
      EXPECT_EQ(out[1], "bestmove 0000");
    }
    EXPECT_EQ(Fen(), before);
  }
}

// After a refused position the engine still holds the one before, which is
// not the game the GUI means: nothing is searched or counted from it.
TEST_F(Frontend, ARefusedPositionIsNeverSearched) {
  const char* refused = "info string error: go: the last position was refused; send a position to search";
  ASSERT_TRUE(Run({"position startpos moves e2e4"}).empty());
  EXPECT_EQ(Run({"position startpos moves e2e4 e7e5 e1e3", "go depth 1"}),
            (std::vector<std::string>{"info string error: illegal move 'e1e3'; position unchanged", refused,
                                      "bestmove 0000"}));
  EXPECT_EQ(Run({"go perft 1"}), std::vector<std::string>{refused});
  EXPECT_EQ(Run({"go movetime 50"}), (std::vector<std::string>{refused, "bestmove 0000"}));
  // The next position taken is searched.
  const auto out = Run({"position startpos moves e2e4 e7e5", "go depth 1"});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out.back().rfind("bestmove ", 0), 0u);
  EXPECT_NE(out.back(), "bestmove 0000");
}

TEST_F(Frontend, GoodMovesApplyIncludingSpecialOnes) {
  struct Case {
    const char* line;
    const char* fen;
  };
  const Case cases[] = {
      {"position startpos moves e2e4 d7d5 e4e5 f7f5 e5f6",
       "rnbqkbnr/ppp1p1pp/5P2/3p4/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 3"},
      // Castling does not restart the FEN clock.
      {"position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1g1 e8c8", "2kr3r/8/8/8/8/8/8/R4RK1 w - - 2 2"},
      {"position fen 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1 moves b7b8n", "1N2k3/8/8/8/8/8/8/4K3 b - - 0 1"},
      {"position fen 4k3/8/8/8/8/8/8/4K3 b - - 7 30", "4k3/8/8/8/8/8/8/4K3 b - - 7 30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_TRUE(Run({c.line}).empty());
    const std::string fen = Fen();
    EXPECT_EQ(fen.rfind(std::string("Fen: ") + c.fen, 0), 0u) << fen;
  }
}

TEST_F(Frontend, PerftRunsBesideTheInputAndStopsWhenTold) {
  // Depth 6 takes seconds: isready is answered and stop ends it meanwhile.
  const auto out = Run({"position startpos", "go perft 6", "isready", "stop"});
  ASSERT_GE(out.size(), 3u);
  EXPECT_NE(std::find(out.begin(), out.end(), "readyok"), out.end());
  EXPECT_EQ(out.back().rfind("info string perft stopped: ", 0), 0u) << out.back();
  for (const std::string& l : out) EXPECT_EQ(l.rfind("Nodes searched", 0), std::string::npos) << l;
  // A command that needs the engine ends the perft first, as stop does.
  const auto next = Run({"go perft 6", "position startpos moves e2e4", "d"});
  EXPECT_EQ(next.back(), "Fen: rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
  EXPECT_NE(std::find_if(next.begin(), next.end(),
                         [](const std::string& l) { return l.rfind("info string perft stopped", 0) == 0; }),
            next.end());
}

TEST_F(Frontend, HugeMovetimeIsClampedAndTheSearchStillStops) {
  const auto out = Run({"position startpos", "go movetime 9223372036855", "stop"});
  ASSERT_GE(out.size(), 2u);
  EXPECT_EQ(out.front(), "info string movetime 9223372036855 is more than 31536000000, using 31536000000");
  EXPECT_EQ(out.back().rfind("bestmove ", 0), 0u) << out.back();
}

TEST_F(Frontend, NodesLimitEndsTheSearch) {
  // Without the limit a depth of 60 would not end.
  const auto out = Run({"position startpos", "go nodes 3000 depth 60"});
  ASSERT_GE(out.size(), 2u);
  EXPECT_EQ(out.back().rfind("bestmove ", 0), 0u) << out.back();
  const std::string& info = out[out.size() - 2];
  const auto at = info.find(" nodes ");
  ASSERT_NE(at, std::string::npos) << info;
  // The first iteration always completes, so the count may pass the limit.
  EXPECT_LT(std::stoll(info.substr(at + 7)), 30000) << info;
}

TEST_F(Frontend, ASearchKeepsItsLimitsToItselfWhileItRuns) {
  // The game's engine 1 reads these settings; a search of the front end in
  // the same process must leave them as they are.
  zaz::ZAZ::depthLimit = 4;
  zaz::ZAZ::timeLimit = 4;
  driver_.Handle("position startpos");
  driver_.Handle("go depth 9 movetime 60000");
  // Once the first iteration has reported, the search has its limits.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (driver_.Lines().empty() && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(driver_.Engine().Searching());
  EXPECT_EQ(zaz::ZAZ::depthLimit, 4);
  EXPECT_EQ(zaz::ZAZ::timeLimit, 4);
  driver_.Handle("stop");
  EXPECT_EQ(driver_.Lines().back().rfind("bestmove ", 0), 0u);
}

TEST_F(Frontend, UnknownWordsBeforeACommandAreSkipped) {
  const auto out = Run({"joho isready"});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], "info string error: unknown command 'joho'");
  EXPECT_EQ(out[1], "readyok");
}

TEST_F(Frontend, SearchReportsScoresAndMovesInUciTerms) {
  struct Case {
    const char* fen;
    int depth;
    const char* score;     // expected in the last info line
    const char* bestmove;  // "" = any move
  };
  const Case cases[] = {
      {"6k1/8/6K1/8/8/8/8/1R6 w - - 0 1", 4, "score mate 1 ", "bestmove b1b8"},
      {"k7/7p/1K6/8/8/8/8/6R1 b - - 0 1", 4, "score mate -1 ", ""},
      {"5Q1k/8/6K1/8/8/8/8/8 b - - 0 1", 4, "score mate 0 ", "bestmove 0000"},
      {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 4, "score cp 0 ", "bestmove 0000"},
      // From the side to move's view: a queen down.
      {"4k3/8/8/8/8/8/8/Q3K3 b - - 0 1", 4, "score cp -", ""},
      {"8/1P4k1/8/8/8/8/6K1/8 w - - 0 1", 1, "score cp ", "bestmove b7b8q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    const auto out = Run({std::string("position fen ") + c.fen, "go depth " + std::to_string(c.depth)});
    ASSERT_GE(out.size(), 2u);
    EXPECT_NE(out[out.size() - 2].find(c.score), std::string::npos) << out[out.size() - 2];
    if (*c.bestmove != '\0') {
      EXPECT_EQ(out.back(), c.bestmove);
    }
    EXPECT_EQ(out.back().rfind("bestmove ", 0), 0u);
  }
}

TEST_F(Frontend, BenchCountsTheSameNodesEveryTime) {
  const auto first = Run({"bench 3"});
  const auto second = Run({"position startpos moves e2e4", "go depth 3", "bench 3"});
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[1].rfind("Nodes searched: ", 0), 0u);
  EXPECT_EQ(first[2].rfind("Nodes/second: ", 0), 0u);
  EXPECT_EQ(first[1], second[second.size() - 2]);
  // The bench searches positions of its own.
  EXPECT_EQ(Fen(), "Fen: rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
}

TEST_F(Frontend, OwnBookPlaysFromTheLibraryOnlyWhenAsked) {
  // With the library the first move comes without a search (no info).
  const auto book = Run({"setoption name OwnBook value true", "position startpos", "go"});
  ASSERT_EQ(book.size(), 1u);
  EXPECT_EQ(book[0].rfind("bestmove ", 0), 0u);
  const auto search = Run({"setoption name ownbook value FALSE", "go depth 2"});
  EXPECT_EQ(search.front().rfind("info depth 1", 0), 0u);
  EXPECT_NE(Run({"uci"})[2].find("OwnBook type check default false"), std::string::npos);
}

TEST(TimeForMove, RuleTable) {
  struct Case {
    uci::i64 remaining, inc, movestogo, expected;
  };
  const Case cases[] = {
      {60000, 0, 0, 2000},      // a thirtieth of the time
      {60000, 1000, 0, 2750},   // plus three quarters of the increment
      {60000, 0, 10, 6000},     // moves to go divide instead
      {1000, 0, 1, 900},        // last move before the control keeps 10 %
      {10000, 20000, 0, 9000},  // a big increment is capped by the reserve
      {60, 0, 1, 30},           // little time: half of it kept back
      {0, 0, 0, 1},             // nothing left: still a move
      {-500, -10, 0, 1},        // nonsense clocks count as none
  };
  for (const Case& c : cases) {
    EXPECT_EQ(uci::TimeForMove(c.remaining, c.inc, c.movestogo), c.expected)
        << c.remaining << " " << c.inc << " " << c.movestogo;
  }
}

// No chess: records what the session hands over and answers at once.
class RecordingEngine final : public uci::BlockingEngine {
 public:
  std::string Name() const override { return "Recorder"; }
  std::string Author() const override { return "tests"; }
  std::vector<uci::OptionSpec> Options() const override { return {}; }
  std::string SetOption(const std::string&, const std::string&) override { return ""; }
  void NewGame() override {}
  std::string SetPosition(const std::string&, const std::vector<std::string>&) override { return ""; }
  std::string Fen() const override { return ""; }
  std::string Board() const override { return ""; }
  uci::i64 BenchDepth() const override { return 1; }
  uci::i64 BenchSearch(const std::string&, uci::i64) override { return 1; }
  void SetDiagnostics(TextSink) override {}
  std::string SearchBlocking(const uci::SearchLimits& l, uci::i64, std::atomic<bool>& stop, const InfoSink&) override {
    limits = l;
    if (during) during(stop);
    return "";
  }
  bool PerftBlocking(uci::i64 depth, std::atomic<bool>&, const PerftSink& rootMove) override {
    perftDepth = depth;
    rootMove("a2a3", 1);
    return true;
  }
  bool WhiteToMove() const override { return true; }

  ~RecordingEngine() override {
    if (alive != nullptr) *alive = false;
  }

  uci::SearchLimits limits;
  uci::i64 perftDepth = 0;
  // Runs inside the search when set.
  std::function<void(std::atomic<bool>& stop)> during;
  // Cleared when the engine is destroyed.
  std::atomic<bool>* alive = nullptr;
};

// The recorder behind the real threaded facade, which owns it.
struct Recorder {
  std::unique_ptr<RecordingEngine> owned = std::make_unique<RecordingEngine>();
  RecordingEngine& engine = *owned;
  uci::ThreadedFacade facade{std::move(owned)};
};

TEST(GoNumbers, AreClampedWithANoteAndPassedOn) {
  using uci::SearchLimits;
  struct Case {
    const char* line;
    const char* note;  // "" = none
    uci::i64 SearchLimits::*field;
    uci::i64 value;
  };
  const Case cases[] = {
      {"go movetime 9223372036855", "movetime 9223372036855 is more than 31536000000, using 31536000000",
       &SearchLimits::movetimeMs, uci::kMaxClockMs},
      {"go movetime 99999999999999999999999",
       "movetime 99999999999999999999999 is more than 31536000000, using 31536000000", &SearchLimits::movetimeMs,
       uci::kMaxClockMs},
      {"go movetime 1500", "", &SearchLimits::movetimeMs, 1500},
      {"go depth 100000", "depth 100000 is more than 128, using 128", &SearchLimits::depth, 128},
      {"go depth 12", "", &SearchLimits::depth, 12},
      {"go nodes 2000000000000000", "nodes 2000000000000000 is more than 1000000000000000, using 1000000000000000",
       &SearchLimits::nodes, uci::kMaxSearchNodes},
      {"go nodes 5000", "", &SearchLimits::nodes, 5000},
      {"go wtime 99999999999999 btime 10", "wtime 99999999999999 is more than 31536000000, using 31536000000",
       &SearchLimits::wtimeMs, uci::kMaxClockMs},
      {"go wtime -300 btime 10", "", &SearchLimits::wtimeMs, 0},
      {"go binc 40000000000 btime 10", "binc 40000000000 is more than 31536000000, using 31536000000",
       &SearchLimits::bincMs, uci::kMaxClockMs},
      {"go movestogo 5000 wtime 10", "movestogo 5000 is more than 1000, using 1000", &SearchLimits::movestogo, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Recorder r;
    uci_test::SessionDriver driver(r.facade);
    const std::vector<std::string> lines = driver.Run({c.line});
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "bestmove 0000");
    if (*c.note != '\0') {
      EXPECT_EQ(lines.front(), std::string("info string ") + c.note);
    } else {
      EXPECT_EQ(lines.size(), 1u) << lines.front();
    }
    EXPECT_EQ(r.engine.limits.*(c.field), c.value);
  }
}

TEST(GoNumbers, PerftDepthIsClampedWithANote) {
  Recorder r;
  uci_test::SessionDriver driver(r.facade);
  const std::vector<std::string> lines = driver.Run({"go perft 99999999999999999999"});
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "info string perft depth 99999999999999999999 is more than 15, using 15");
  EXPECT_EQ(r.engine.perftDepth, 15);
}

TEST(Session, EveryGoAnswersExactlyOneBestmove) {
  Recorder r;
  uci_test::SessionDriver driver(r.facade);
  // Refused, searched, interrupted by stop, by another go and by a command
  // that needs the engine; perft answers with counts only.
  const std::vector<std::string> commands = {
      "go depth 0",  "go sideways",       "go nodes x",    "go depth 2", "go infinite", "stop",        "go infinite",
      "go infinite", "position startpos", "go movetime 5", "go perft 1", "go perft 0",  "go infinite", "quit"};
  const std::vector<std::string> lines = driver.Run(commands);
  const auto answers =
      std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("bestmove ", 0) == 0; });
  EXPECT_EQ(answers, 9);
  EXPECT_EQ(lines.back(), "bestmove 0000");
}

// An engine needs no destructor of its own: the facade ends a running
// search, and the search has wound down, before the engine is destroyed.
TEST(ThreadedFacade, EndsARunningSearchBeforeItsEngineGoes) {
  std::atomic<bool> alive{true};
  std::atomic<bool> aliveWhenTheSearchEnded{false};
  int answers = 0;
  auto engine = std::make_unique<RecordingEngine>();
  engine->alive = &alive;
  engine->during = [&](std::atomic<bool>& stop) {
    while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // A search takes a moment to return once told to stop.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    aliveWhenTheSearchEnded = alive.load();
  };
  {
    uci::ThreadedFacade facade(std::move(engine));
    uci::SearchLimits limits;
    limits.infinite = true;
    facade.Go(
        limits, [](const uci::SearchInfo&) {}, [&](const std::string&) { ++answers; });
    ASSERT_TRUE(facade.Searching());
  }
  EXPECT_TRUE(aliveWhenTheSearchEnded);
  EXPECT_FALSE(alive);
  EXPECT_EQ(answers, 1);
}

TEST(Registry, NamesEnginesAndRefusesUnknownOnes) {
  std::string error;
  for (const char* name : {"zaz", "tarvo", "gorvel"}) EXPECT_NE(uci::MakeEngine(name, error), nullptr) << name;
  EXPECT_EQ(uci::MakeEngine("stockfish", error), nullptr);
  EXPECT_NE(error.find("unknown engine 'stockfish'"), std::string::npos);
}

}  // namespace
