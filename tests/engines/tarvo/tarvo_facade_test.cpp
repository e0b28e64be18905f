// Engine 2 behind the UCI front end: its options, searches, stop and the
// true counters of its positions, read back as protocol lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/uci/session_driver.h"

namespace {

// Each test gets a new fixture and so a new driver. Within a test the driver lives on, and options
// or positions set by one Run are still in force in the next.
class TarvoFrontend : public ::testing::Test {
 protected:
  std::vector<std::string> Run(const std::vector<std::string>& commands) { return driver_.Run(commands); }

  // Compares whole lines, so a changed default or range in an option line makes the search fail.
  bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  uci_test::SessionDriver driver_{"tarvo"};
};

TEST_F(TarvoFrontend, OptionsCarryTheirKindsDefaultsAndRanges) {
  const auto out = Run({"uci"});
  // The name must be the first line and uciok the last, with the options between them.
  EXPECT_EQ(out.front(), "id name Brelo Tarvo");
  EXPECT_TRUE(Has(out, "option name Hash type spin default 16 min 4 max 1024"));
  // Both the option name and the value "Fail High" contain blanks, and the line carries them
  // without quotes.
  EXPECT_TRUE(Has(out, "option name nullMove Pruning type combo default Fail High var Always var Fail High var Never"));
  EXPECT_TRUE(Has(out, "option name History Pruning type check default true"));
  // Options that would change nothing are not offered.
  for (const std::string& line : out) {
    // The blank after the name makes the whole name match, so an option that merely begins with
    // "Ponder" would not be caught by mistake.
    for (const char* ignored : {"Ponder", "OwnBook", "BookFile"})
      EXPECT_EQ(line.find(std::string("option name ") + ignored + " "), std::string::npos) << line;
  }
  EXPECT_EQ(out.back(), "uciok");
}

// The share of the transposition table a fixed search fills, from the
// engine's statistics line ("hash trans info hashfull N% ...").
int HashFull(uci_test::SessionDriver& driver, int hashMiB) {
  // The size is set before the search, so the table counted is the one asked for. The debug switch
  // is turned on because the statistics are read from the diagnostic output.
  const auto out = driver.Run({"setoption name Hash value " + std::to_string(hashMiB), "debug on",
                               "position startpos moves e2e4 e7e5", "go depth 7"});
  for (const std::string& line : out) {
    const std::size_t at = line.find("hash trans info hashfull ");
    // The searched text is 25 characters long, so the number starts at + 25. stoi stops at the
    // percent sign.
    if (at != std::string::npos) return std::stoi(line.substr(at + 25));
  }
  // Records the failure and goes on. The -1 lies below any real share and fails the lower bound
  // set for the small table.
  ADD_FAILURE() << "no statistics line";
  return -1;
}

TEST_F(TarvoFrontend, TheHashOptionSizesTheTable) {
  // The same search fills a sixteenth of it in a table sixteen times larger.
  const int small = HashFull(driver_, 4);
  const int large = HashFull(driver_, 64);
  EXPECT_GE(small, 10);
  // A factor of 4 is asked for where 16 is expected, which leaves room for rounding and for
  // entries that share a slot. For example, 32% against 2% passes with 8 <= 32.
  EXPECT_LE(large * 4, small) << "4 MiB: " << small << "%, 64 MiB: " << large << "%";
  // Same driver again: the share must rise once more, which shows that the option shrinks the
  // table as well as growing it.
  EXPECT_GE(HashFull(driver_, 4), large * 4) << "back to the small table";
}

TEST_F(TarvoFrontend, OptionNamesWithBlanksAreSetAndBadValuesRefused) {
  struct Case {
    const char* command;
    // The accepted rows also show that names and values are read without regard to case: "futility
    // pruning", "TRUE" and "never" all pass. The error texts quote the refused value as it was
    // typed.
    const char* error;  // "" when accepted
  } cases[] = {
      {"setoption name History Pruning value false", ""},
      {"setoption name futility pruning value TRUE", ""},
      {"setoption name nullMove Pruning value never", ""},
      {"setoption name Hash value 64", ""},
      {"setoption name King Safety value 150", ""},
      {"setoption name Hash value 2", "info string error: Hash takes a whole number from 4 to 1024, not '2'"},
      {"setoption name History Pruning value maybe",
       "info string error: History Pruning takes true or false, not 'maybe'"},
      {"setoption name Ponder value true", "info string error: unknown option 'Ponder'"},
      {"setoption name Verification Search value sometimes",
       "info string error: Verification Search takes one of its listed values, not 'sometimes'"},
      {"setoption name Nonsense value 1", "info string error: unknown option 'Nonsense'"},
  };
  for (const auto& c : cases) {
    const auto out = Run({c.command});
    // An accepted option prints nothing at all, so any output is a failure. The message reads
    // out[0] only when there is one.
    if (*c.error == '\0') {
      EXPECT_TRUE(out.empty()) << c.command << ": " << (out.empty() ? "" : out[0]);
    } else {
      // Stops the test here when the count is wrong, because the next line reads out[0].
      ASSERT_EQ(out.size(), 1u) << c.command;
      EXPECT_EQ(out[0], c.error);
    }
  }
  // The changed weights still search a legal move.
  const auto out = Run({"position startpos moves e2e4", "go depth 3"});
  EXPECT_EQ(out.back().rfind("bestmove ", 0), 0u);
}

TEST_F(TarvoFrontend, SearchReportsScoresAndMovesInUciTerms) {
  struct Case {
    const char* fen;
    int depth;
    const char* score;     // in the last info line
    // Scores are given for the side to move and mates in moves. In the second row Black can only
    // put off Rg8 mate by one move, which gives -1. Black facing a lone queen gets a negative cp
    // score. The last row is stalemate: there is no move, so the answer is 0000 and no score is
    // expected.
    const char* bestmove;  // "" = any move
  } cases[] = {
      {"6k1/8/6K1/8/8/8/8/1R6 w - - 0 1", 4, " score mate 1 ", "bestmove b1b8"},
      {"k7/7p/1K6/8/8/8/8/6R1 b - - 0 1", 4, " score mate -1 ", ""},
      {"4k3/8/8/8/8/8/8/Q3K3 b - - 0 1", 4, " score cp -", ""},
      {"2r4k/1P6/8/8/8/8/8/K7 w - - 0 1", 3, " score cp ", "bestmove b7c8q"},
      {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 4, "", "bestmove 0000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fen);
    const auto out = Run({std::string("position fen ") + c.fen, "go depth " + std::to_string(c.depth)});
    ASSERT_GE(out.size(), 1u);
    if (*c.score != '\0') {
      // The last info line stands just before bestmove, so two lines are needed before reading
      // out[size - 2].
      ASSERT_GE(out.size(), 2u);
      const std::string& info = out[out.size() - 2];
      EXPECT_NE(info.find(c.score), std::string::npos) << info;
      for (const char* field : {"info depth ", " seldepth ", " nodes ", " nps ", " time ", " pv "})
        EXPECT_NE(info.find(field), std::string::npos) << field << " in " << info;
    }
    if (*c.bestmove != '\0') {
      EXPECT_EQ(out.back(), c.bestmove);
    }
    EXPECT_EQ(out.back().rfind("bestmove ", 0), 0u);
  }
}

// A position solved at once is searched to every depth, over and over until
// the time is up; each depth is still reported once only.
TEST_F(TarvoFrontend, QuicklySolvedPositionsReportEachDepthOnce) {
  // In each of these positions there is little or nothing to search, so the depths go by far
  // faster than the 400 ms allowed.
  for (const char* fen : {"8/8/4k3/8/8/3K4/8/8 w - - 0 1",         // bare kings
                          "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1",  // mate in one
                          "k7/2Q5/7p/8/8/8/8/K7 b - - 0 1"}) {     // one legal move
    SCOPED_TRACE(fen);
    const auto out = Run({std::string("position fen ") + fen, "go movetime 400"});
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back().rfind("bestmove ", 0), 0u);
    std::vector<int> depths;
    for (const std::string& line : out) {
      // Debug is off here, so apart from bestmove the output holds only depth reports, with no
      // info strings.
      EXPECT_TRUE(line.rfind("info depth ", 0) == 0 || line.rfind("bestmove ", 0) == 0) << line;
      // "info depth " is 11 characters long, so the number starts there.
      if (line.rfind("info depth ", 0) == 0) depths.push_back(std::stoi(line.substr(11)));
    }
    ASSERT_FALSE(depths.empty());
    // Told in increasing order, so each one once.
    EXPECT_TRUE(std::is_sorted(depths.begin(), depths.end()));
    // is_sorted accepts equal neighbours, so this second check is what rules out a depth reported
    // twice.
    EXPECT_EQ(std::adjacent_find(depths.begin(), depths.end()), depths.end());
    EXPECT_LT(depths.back(), 64);
  }
}

TEST_F(TarvoFrontend, StopEndsAnInfiniteSearchWithItsBestMove) {
  Run({"position startpos moves e2e4 e7e5"});
  // Handle returns while the search is still running, which lets the test send stop. Run is used
  // only for the position, before the search begins.
  driver_.Handle("go infinite");
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  driver_.Handle("stop");
  // Waits for the search to finish before the lines are read. Otherwise bestmove might not be
  // among them yet.
  driver_.Wait();
  const std::vector<std::string> lines = driver_.Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("bestmove ", 0), 0u);
  // Stopping must not produce a second answer beside the one the search gives when it ends.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("bestmove", 0) == 0; }),
            1);
}

TEST_F(TarvoFrontend, DiagnosticsAreProtocolLines) {
  const auto out = Run({"debug on", "position startpos", "go depth 2"});
  ASSERT_FALSE(out.empty());
  // The engine's own console text arrives wrapped as an info string, so a front end can read past
  // it.
  EXPECT_TRUE(Has(out, "info string Thinking (ShowInfo=false)..."));
  for (const std::string& line : out)
    EXPECT_TRUE(line.rfind("info ", 0) == 0 || line.rfind("bestmove ", 0) == 0) << line;
}

TEST_F(TarvoFrontend, TheBoardShowsTheTrueCounters) {
  // Two quiet piece moves take the clock from 12 to 14, and Black's move takes the move number
  // from 40 to 41. The rook has left a1, so White's castling right is gone as well.
  EXPECT_EQ(Run({"position fen 4k3/8/8/8/8/8/8/R3K3 w Q - 12 40 moves a1a2 e8e7", "d"}).back(),
            "Fen: 8/4k3/8/8/8/8/R7/4K3 w - - 14 41");
}

TEST_F(TarvoFrontend, EvalShowsEachSidesTermsAndTheScore) {
  auto out = Run({"position startpos moves e2e4", "eval"});
  // Matches the start of a line, since the numbers behind each name are not fixed here. It holds a
  // reference to out and looks at whatever out contains when called.
  auto starts = [&out](const std::string& prefix) {
    return std::any_of(out.begin(), out.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  };
  for (const char* term :
       {"Material", "Piece-square", "Pawns", "Mobility", "King safety", "Passed pawns", "Patterns", "Draw scale"}) {
    EXPECT_TRUE(starts(term)) << term;
  }
  EXPECT_TRUE(starts("Total: ")) << out.back();
  EXPECT_NE(out.back().find("for the side to move (Black)"), std::string::npos) << out.back();

  // White is to move and in check from the queen on g1. The total is exactly 0 from both views.
  out = Run({"position fen 4k3/8/8/8/8/8/8/3QK1q1 w - - 0 1", "eval"});
  EXPECT_EQ(out.back(), "Total: 0 cp for White, 0 cp for the side to move (White)");
}

}  // namespace
