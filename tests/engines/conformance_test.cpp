// What every engine behind the UCI front end must do alike, run over every
// engine the registry builds: exact perft through its facade, positions set
// all or nothing with the shared refusals, and a bench node count pinned per
// engine (a change of it is a change of the engine's search, made on purpose).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engines/common/bench_positions.h"
#include "engines/common/board_diagram.h"
#include "engines/common/fen_position.h"
#include "engines/contracts/engine_level.h"
#include "tests/engines/perft_suite.h"
#include "tests/uci/session_driver.h"
#include "uci/engine_registry.h"

namespace {

using uci::i64;

// The engine's "Nodes searched" of a plain bench.
const std::map<std::string, i64> kPinnedBench = {
    {"zaz", 21116547},
    {"tarvo", 4050153},
    {"gorvel", 182908},
};

// Enough for every engine under the sanitizers.
constexpr i64 kMaxPerftNodes = 100'000;

// The six-field form every engine's Fen() gives for a FEN it accepted.
std::string WriteFenOf(const char* fen) {
  chess::FenPosition p;
  // EXPECT rather than ASSERT, since a fatal assertion can only return from a void function and
  // this one returns a string.
  EXPECT_EQ(chess::ReadFen(fen, p), "") << fen;
  return chess::WriteFen(p);
}

// The registry's names serve three purposes here: they are the test parameters, the suffixes of
// the test names, and the keys looked up in kPinnedBench. GoogleTest accepts only letters, digits
// and underscores in such a suffix.
std::vector<std::string> BuiltEngines() {
  std::vector<std::string> names;
  for (const uci::EngineEntry& e : uci::Engines()) names.push_back(e.name);
  return names;
}

// GoogleTest builds a new fixture for each test and parameter, so every test starts with an engine
// of its own and no position carries over from one test to the next.
class Conformance : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    std::string error;
    engine_ = uci::MakeEngine(GetParam(), error);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use engine_
    // without checking it for null.
    ASSERT_NE(engine_, nullptr) << error;
  }

  // What one perft reported. The calls of the closing callback are counted rather than noted in a
  // flag, so that a second call would show.
  struct PerftResult {
    std::vector<std::pair<std::string, i64>> rootMoves;
    i64 total = 0;
    int doneCalls = 0;
    bool stopped = false;
  };

  // Turns the engine's callback-driven perft into a plain call: the counts of the root moves are
  // collected and summed, and the result is returned once the run is over.
  PerftResult Perft(i64 depth) {
    PerftResult r;
    engine_->Perft(
        depth,
        [&r](const std::string& move, i64 nodes) {
          r.rootMoves.emplace_back(move, nodes);
          r.total += nodes;
        },
        [&r](bool stopped) {
          r.doneCalls += 1;
          r.stopped = stopped;
        });
    // Both callbacks write into the local r, so it must not be read or returned before the run has
    // ended.
    engine_->Wait();
    return r;
  }

  std::unique_ptr<uci::EngineFacade> engine_;
};

// The sum over the root moves must equal the suite's count, and the FEN must be the same before
// and after, which catches a move that is made but not fully taken back.
TEST_P(Conformance, PerftSuiteCountsExactlyAndKeepsThePosition) {
  for (const perft_suite::Case& c : perft_suite::CasesUpTo(kMaxPerftNodes)) {
    SCOPED_TRACE(std::string(c.name) + " depth " + std::to_string(c.depth));
    ASSERT_EQ(engine_->SetPosition(c.fen, {}), "");
    const std::string before = engine_->Fen();
    const PerftResult r = Perft(c.depth);
    EXPECT_EQ(r.total, c.nodes);
    EXPECT_EQ(r.doneCalls, 1);
    EXPECT_FALSE(r.stopped);
    EXPECT_EQ(engine_->Fen(), before);
    // At depth 1 each root move leads to exactly one leaf, so the number of moves is the node
    // count itself.
    if (c.depth == 1) {
      EXPECT_EQ(static_cast<i64>(r.rootMoves.size()), c.nodes);
    }
  }
}

// The king on a1 has three moves, and the pawn on e7 can step to e8 or take the rook on d8, each
// with four promotion pieces: 3 + 4 + 4 = 11 moves. They are sorted first because the order in
// which an engine reports them is its own affair.
TEST_P(Conformance, PerftPromotionsCarryTheirLetter) {
  ASSERT_EQ(engine_->SetPosition("3r3k/4P3/8/8/8/8/8/K7 w - - 0 1", {}), "");
  std::vector<std::string> moves;
  for (const auto& [move, nodes] : Perft(1).rootMoves) moves.push_back(move);
  std::sort(moves.begin(), moves.end());
  const std::vector<std::string> expected = {"a1a2",  "a1b1",  "a1b2",  "e7d8b", "e7d8n", "e7d8q",
                                             "e7d8r", "e7e8b", "e7e8n", "e7e8q", "e7e8r"};
  EXPECT_EQ(moves, expected);
}

// Depth 7 from the initial position is far too long to finish between the start and the Stop, so
// the engine must still be searching right after Perft returns.
TEST_P(Conformance, StopEndsAPerftAndSaysSo) {
  ASSERT_EQ(engine_->SetPosition("", {}), "");
  const std::string before = engine_->Fen();
  PerftResult r;
  engine_->Perft(
      7, [&r](const std::string&, i64 nodes) { r.total += nodes; },
      [&r](bool stopped) {
        r.doneCalls += 1;
        r.stopped = stopped;
      });
  EXPECT_TRUE(engine_->Searching());
  // Stop takes the place of Wait here: the lines below read r at once, so the closing callback
  // must have run by the time Stop returns.
  engine_->Stop();
  EXPECT_FALSE(engine_->Searching());
  EXPECT_EQ(r.doneCalls, 1);
  EXPECT_TRUE(r.stopped);
  // The full count of depth 7 from the initial position; anything less shows that the run was
  // really cut short.
  EXPECT_LT(r.total, 3'195'901'860);
  EXPECT_EQ(engine_->Fen(), before);
}

// Set up first; every refused line must leave it exactly as it was.
constexpr const char* kSetUpFen = "r3k2r/1P6/8/3pP3/8/8/8/R3K2R w KQkq d6 0 2";
// The two king moves cost all four castling rights and the en-passant square and take the clocks
// from "0 2" to "2 3". An engine that went back to the FEN but lost the moves would therefore show
// a different Fen().
const std::vector<std::string> kSetUpMoves = {"e1f1", "e8d8"};

TEST_P(Conformance, BadFenIsRefusedWholeWithTheSharedReason) {
  struct Case {
    const char* fen;
    const char* reason;
  };
  const Case cases[] = {
      {"8/8/8/8/8/8/8/8 w - - 0 1", "White has no king"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1", "side to move must be w or b"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", "FEN needs 4 or 6 fields, found 3"},
      {"4k3/8/8/8/8/8/8/4K2R w Kk - 0 1", "castling right 'k' without king and rook at home"},
      {"4k2R/8/8/8/8/8/8/4K3 w - - 0 1", "Black, not to move, is in check"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - e6 0 1", "impossible en-passant square 'e6'"},
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 x", "bad full-move number 'x'"},
  };
  ASSERT_EQ(engine_->SetPosition(kSetUpFen, kSetUpMoves), "");
  const std::string before = engine_->Fen();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    // The move list is not empty, yet the error must speak of the FEN alone: the FEN is judged
    // first, and its shared reason is wrapped in the same words by every engine.
    EXPECT_EQ(engine_->SetPosition(c.fen, {"e2e4"}), std::string("malformed FEN '") + c.fen + "': " + c.reason);
    EXPECT_EQ(engine_->Fen(), before);
  }
}

// Most lists begin with legal moves, so an engine that plays them as it reads must still end up
// with the old position when a later one fails.
TEST_P(Conformance, BadMoveListIsRefusedWholeNamingTheMove) {
  struct Case {
    const char* fen;  // "" = the initial position
    std::vector<std::string> moves;
    const char* error;
  };
  // A move with the wrong shape is "malformed"; one with the right shape that the board forbids is
  // "illegal", and so "g1f3q" is illegal. After e2e4 e7e5 White is to move, which rules out e8e7.
  // In the last row, taking on d3 removes both the d4 and the e4 pawn from rank 4 and opens the
  // queen on h4 to the king on a4.
  const std::vector<Case> cases = {
      {"", {"e2e4", "e7e5", "e1e3"}, "illegal move 'e1e3'"},
      {"", {"e2e4", "e7e5", "e4e5"}, "illegal move 'e4e5'"},
      {"", {"e2e4", "e7e5", "e8e7"}, "illegal move 'e8e7'"},
      {"", {"e2e4", "e7e5", "z9e4"}, "malformed move 'z9e4'"},
      {"", {"e2e4", "e7e5", "e2"}, "malformed move 'e2'"},
      {"", {"e2e4", "e7e5", "g1f3x"}, "malformed move 'g1f3x'"},
      {"", {"E2E4"}, "malformed move 'E2E4'"},
      {"", {"e2e4", "e7e5", "g1f3q"}, "illegal move 'g1f3q'"},
      {"", {"e1g1"}, "illegal move 'e1g1'"},
      {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", {"b7b8"}, "illegal move 'b7b8' (a promotion needs its piece letter)"},
      {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", {"b7b8q", "e8e7", "a1a2"}, "illegal move 'a1a2'"},
      // A pinned piece, and an en-passant capture that would uncover a check.
      {"4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1", {"e2d3"}, "illegal move 'e2d3'"},
      {"8/8/8/8/k2Pp2Q/8/8/3K4 b - d3 0 1", {"e4d3"}, "illegal move 'e4d3'"},
  };
  ASSERT_EQ(engine_->SetPosition(kSetUpFen, kSetUpMoves), "");
  const std::string before = engine_->Fen();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(engine_->SetPosition(c.fen, c.moves), c.error);
    EXPECT_EQ(engine_->Fen(), before);
  }
}

TEST_P(Conformance, GoodPositionsComeBackAsFen) {
  struct Case {
    const char* fen;
    std::vector<std::string> moves;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"", {}, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
      {"", {"e2e4", "d7d5", "e4e5", "f7f5", "e5f6"}, "rnbqkbnr/ppp1p1pp/5P2/3p4/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 3"},
      {"", {"g1f3", "b8c6", "f3e5", "c6e5"}, "r1bqkbnr/pppppppp/8/4n3/8/8/PPPPPPPP/RNBQKB1R w KQkq - 0 3"},
      {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", {"b7b8n"}, "1N2k3/8/8/8/8/8/8/4K3 b - - 0 1"},
      {"4k3/8/8/8/8/8/8/4K3 b - - 7 30", {}, "4k3/8/8/8/8/8/8/4K3 b - - 7 30"},
      {"4k3/8/8/8/8/8/8/4K3 w - -", {}, "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b Kq - 5 40", {}, "r3k2r/8/8/8/8/8/8/R3K2R b Kq - 5 40"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", {"a1b1", "h8g8"}, "r3k1r1/8/8/8/8/8/8/1R2K2R w Kq - 2 2"},
      // Castling is no pawn move and no capture: the FEN clock runs on.
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 40 1", {"e1g1"}, "r3k2r/8/8/8/8/8/8/R4RK1 b kq - 41 1"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 7 9", {"e8g8", "e1c1"}, "r4rk1/8/8/8/8/8/8/2KR3R b - - 9 10"},
      {"rnbqkbnr/pppp1ppp/8/8/3Pp3/8/PPP1PPPP/RNBQKBNR b KQkq d3 0 2",
       {},
       "rnbqkbnr/pppp1ppp/8/8/3Pp3/8/PPP1PPPP/RNBQKBNR b KQkq d3 0 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(engine_->SetPosition(c.fen, c.moves), "");
    EXPECT_EQ(engine_->Fen(), c.expected);
  }
}

// A depth-2 search must answer once, with a move from the engine's own list of legal moves, or
// with "0000" when that list is empty. The search must also leave the position as it was.
TEST_P(Conformance, GoAnswersOneLegalMoveOrNone) {
  struct Case {
    const char* fen;
    bool hasMove;
  };
  const Case cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", true},
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", true},
      {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", true},
      {"8/8/8/8/k2Pp2Q/8/8/3K4 b - d3 0 1", true},
      {"5Q1k/8/6K1/8/8/8/8/8 b - - 0 1", false},  // mated
      {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", false},  // stalemate
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    ASSERT_EQ(engine_->SetPosition(c.fen, {}), "");
    std::vector<std::string> legal;
    // Perft at depth 1 doubles as the move generator: its root moves are exactly the legal ones.
    for (const auto& [move, nodes] : Perft(1).rootMoves) legal.push_back(move);
    int answers = 0;
    std::string best;
    uci::SearchLimits limits;
    limits.depth = 2;
    engine_->Go(
        limits, [](const uci::SearchInfo&) {},
        [&](const std::string& move) {
          answers += 1;
          best = move;
        });
    // The answer callback writes to locals of this loop, so the search must end before they are
    // checked and go out of scope.
    engine_->Wait();
    EXPECT_EQ(answers, 1);
    if (c.hasMove) {
      EXPECT_NE(std::find(legal.begin(), legal.end(), best), legal.end()) << best;
    } else {
      EXPECT_TRUE(legal.empty());
      EXPECT_EQ(best, "0000");
    }
    EXPECT_EQ(engine_->Fen(), WriteFenOf(c.fen));
  }
}

TEST_P(Conformance, ANodesLimitEndsADeepSearch) {
  ASSERT_EQ(engine_->SetPosition("", {"e2e4", "e7e5"}), "");
  // Without the node limit, depth 60 would not end.
  uci::SearchLimits limits;
  limits.depth = 60;
  limits.nodes = 2000;
  std::string best;
  engine_->Go(
      limits, [](const uci::SearchInfo&) {}, [&best](const std::string& move) { best = move; });
  // A generous bound that only a search ignoring the limit reaches.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Polled instead of calling Wait, which would hang the test for good if the engine ignored its
  // node limit.
  while (engine_->Searching() && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(engine_->Searching()) << "the search ran on past its node limit";
  // Ends a search that ran past the bound, so that nothing writes to best while it is read below.
  engine_->Stop();
  // No pawn can promote on the first move from here, so the answer has four characters.
  EXPECT_EQ(best.size(), 4u) << best;
}

// Every limit a go gives holds, and the first one reached ends the search.
// The time bounds are generous: only a search that ignores a limit (runs to
// a depth it was not asked for, or on to the next limit) reaches them.
TEST_P(Conformance, EveryLimitHoldsAndTheFirstReachedEndsTheSearch) {
  // Far more nodes than 300 ms or a depth-3 search can reach, so this limit is given but never the
  // first to be met.
  constexpr i64 kHugeNodes = 1'000'000'000'000;
  constexpr i64 kSlackMs = 2000;
  struct Case {
    const char* name;
    uci::SearchLimits limits;
    i64 depth;     // the deepest depth reported must be this (0: any below the limit)
    i64 maxNodes;  // the last report counts at most this (0: no check)
    i64 maxMs;     // the answer comes within this
  };
  // In these rows 0 stands for a depth, node or move-time limit that is not given, and -1 for no
  // clock. Both sides get the same clock, so the side to move makes no difference.
  auto limits = [](i64 depth, i64 nodes, i64 movetime, i64 wtime) {
    uci::SearchLimits l;
    l.depth = depth;
    l.nodes = nodes;
    l.movetimeMs = movetime;
    l.wtimeMs = l.btimeMs = wtime;
    return l;
  };
  // The bounds are set so that obeying the wrong limit fails. With a movetime of 5000 the answer
  // must come within 4000 ms, so waiting out the movetime is too late. 20000 nodes may overrun by
  // 2000 to 22000. With 3000 ms on the clock the answer is due within 100 + 2000 = 2100 ms, well
  // before the clock runs out.
  const Case cases[] = {
      {"depth", limits(2, 0, 0, -1), 2, 0, 4000},
      {"depth with nodes to spare", limits(3, kHugeNodes, 0, -1), 3, 0, 4000},
      {"nodes", limits(0, 20000, 0, -1), 0, 22000, 4000},
      {"nodes before depth", limits(60, 20000, 0, -1), 0, 22000, 4000},
      {"movetime", limits(0, 0, 300, -1), 0, 0, 300 + kSlackMs},
      {"depth before movetime", limits(2, 0, 5000, -1), 2, 0, 4000},
      {"movetime before depth", limits(60, 0, 300, -1), 0, 0, 300 + kSlackMs},
      {"nodes before movetime", limits(0, 20000, 5000, -1), 0, 22000, 4000},
      {"movetime before nodes", limits(0, kHugeNodes, 300, -1), 0, 0, 300 + kSlackMs},
      {"depth before the clock", limits(2, 0, 0, 300000), 2, 0, 4000},
      {"the clock before depth", limits(60, 0, 0, 3000), 0, 0, 100 + kSlackMs},
  };
  ASSERT_EQ(engine_->SetPosition("", {"e2e4", "e7e5", "g1f3", "b8c6"}), "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    i64 deepest = 0, lastNodes = 0;
    int answers = 0;
    std::string best;
    const auto start = std::chrono::steady_clock::now();
    // Stays at -1 unless the answer callback runs, which the check for at least 0 relies on.
    i64 answeredMs = -1;
    engine_->Go(
        c.limits,
        [&](const uci::SearchInfo& i) {
          deepest = std::max(deepest, i.depth);
          lastNodes = i.nodes;
        },
        [&](const std::string& move) {
          answers += 1;
          best = move;
          // Taken inside the callback, so the polling interval below adds nothing to the measured
          // time.
          answeredMs =
              std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        });
    // Far beyond every bound: a search that ignores its limits is stopped here.
    const auto giveUp = start + std::chrono::seconds(30);
    while (engine_->Searching() && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    engine_->Stop();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(best.size(), 4u) << best;
    EXPECT_GE(answeredMs, 0);
    EXPECT_LE(answeredMs, c.maxMs);
    EXPECT_GE(deepest, 1);
    // Where depth is the limit that ends the search, it must be reached exactly. Where another
    // limit comes first, the search must stay below the depth it was given; rows without a depth
    // only need one finished report.
    if (c.depth > 0) {
      EXPECT_EQ(deepest, c.depth);
    } else if (c.limits.depth > 0) {
      EXPECT_LT(deepest, c.limits.depth);
    }
    if (c.maxNodes > 0) {
      EXPECT_LE(lastNodes, c.maxNodes);
    }
  }
}

// A level's window may choose the move, never the score: the score told is
// the chosen move's own, from the side to move, so it stands no higher than
// the best move's and at most the window below it, and a mate is told only
// where there is one. The engines' own noise (their random terms of 10 cp
// and less, which vary from search to search) is allowed for; the window's
// bonus, up to 300 cp here, is not.
TEST_P(Conformance, AtALevelsWindowTheScoreToldIsTheChosenMovesOwn) {
  constexpr i64 kDepth = 2;
  constexpr i64 kWindow = 300;
  constexpr i64 kNoise = 25;
  constexpr int kSearches = 12;
  struct Case {
    const char* what;
    const char* fen;
  };
  const Case cases[] = {
      {"a queen for nothing", "4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1"},
      {"a rook down", "r3k3/8/8/8/8/8/8/4K3 w - - 0 1"},
      {"a rook down, Black to move", "4k3/8/8/8/8/8/8/R3K3 b - - 0 1"},
      {"a mate in one", "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5Q2/PPPP1PPP/RNB1K1NR w KQkq - 4 4"},
  };
  // The last score of a search at the level.
  const auto told = [this](const EngineLevel& level) {
    uci::SearchInfo last;
    EXPECT_TRUE(engine_->SetLevel(level));
    engine_->Go(
        uci::SearchLimits{}, [&last](const uci::SearchInfo& i) { last = i; }, [](const std::string&) {});
    engine_->Wait();
    return last;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(engine_->SetPosition(c.fen, {}), "");
    const uci::SearchInfo best = told({kDepth, 0, 0});
    for (int search = 0; search < kSearches; ++search) {
      const uci::SearchInfo chosen = told({kDepth, 0, kWindow});
      ASSERT_EQ(chosen.mate, best.mate) << "search " << search << ": " << chosen.score;
      if (best.mate) {
        EXPECT_EQ(chosen.score, best.score) << "search " << search;
      } else {
        EXPECT_LE(chosen.score, best.score + kNoise) << "search " << search;
        EXPECT_GE(chosen.score, best.score - kWindow - kNoise) << "search " << search;
      }
    }
  }
  engine_->SetLevel(EngineLevel{});
}

// No engine limits the length of a game: each takes every game the game and
// the other engines take, here one far longer than any played.
TEST_P(Conformance, EveryEngineTakesAGameOfAnyLength) {
  constexpr int kShuffles = 2000;  // 8,000 half-moves
  std::vector<std::string> moves;
  for (int i = 0; i < kShuffles; ++i)
    for (const char* m : {"g1f3", "g8f6", "f3g1", "f6g8"}) moves.push_back(m);
  moves.push_back("e2e3");
  ASSERT_EQ(engine_->SetPosition("", moves), "");
  EXPECT_EQ(engine_->Fen(), "rnbqkbnr/pppppppp/8/8/8/4P3/PPPP1PPP/RNBQKBNR b KQkq - 0 4001");
  std::vector<std::string> legal;
  for (const auto& [move, nodes] : Perft(1).rootMoves) legal.push_back(move);
  std::string best;
  uci::SearchLimits limits;
  limits.depth = 2;
  engine_->Go(
      limits, [](const uci::SearchInfo&) {}, [&best](const std::string& move) { best = move; });
  engine_->Wait();
  EXPECT_NE(std::find(legal.begin(), legal.end(), best), legal.end()) << best;
}

// Adds up the nodes of all bench positions at the engine's own bench depth. The position set
// beforehand has nothing to do with the count: it is there to show that a bench leaves the current
// game untouched.
TEST_P(Conformance, BenchCountIsPinned) {
  const auto pinned = kPinnedBench.find(GetParam());
  // An engine new to the registry fails here until its count is added to the table.
  ASSERT_NE(pinned, kPinnedBench.end()) << "pin " << GetParam() << "'s bench node count in kPinnedBench";
  ASSERT_EQ(engine_->SetPosition("", {"e2e4"}), "");
  const std::string before = engine_->Fen();
  i64 nodes = 0;
  for (const char* fen : chess::kBenchPositions) nodes += engine_->BenchSearch(fen, engine_->BenchDepth());
  EXPECT_EQ(nodes, pinned->second);
  EXPECT_EQ(engine_->Fen(), before);
}

// Clocks past the FEN readers' limits: every FEN and board an engine shows
// must read again, however long the game has run.
TEST_P(Conformance, FenAndBoardReadAgainPastTheClockLimits) {
  using chess::kMaxFullMoveNumber;
  using chess::kMaxHalfMoveClock;
  struct Case {
    std::string fen;
    std::vector<std::string> moves;
    const char* expected;
  };
  const std::string clocks = " " + std::to_string(kMaxHalfMoveClock) + " " + std::to_string(kMaxFullMoveNumber);
  // In the second row three quiet moves take the clocks to 1003 and 100002 inside the engine, and
  // 1000 and 100000 are written. In the third the half-move clock goes from 999 to 1001 while the
  // full-move number lands exactly on its limit.
  const std::vector<Case> cases = {
      {"4k3/8/8/8/8/8/8/R3K3 w - -" + clocks, {}, "4k3/8/8/8/8/8/8/R3K3 w - - 1000 100000"},
      // Both clocks pass their limits, and the limits are what is written.
      {"4k3/8/8/8/8/8/8/R3K3 b - -" + clocks, {"e8d8", "a1a2", "d8e8"}, "4k3/8/8/8/8/8/R7/4K3 w - - 1000 100000"},
      {"4k3/8/8/8/8/8/8/R3K3 w - - 999 99999", {"a1a2", "e8d8"}, "3k4/8/8/8/8/8/R7/4K3 w - - 1000 100000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    ASSERT_EQ(engine_->SetPosition(c.fen, c.moves), "");
    const std::string fen = engine_->Fen();
    EXPECT_EQ(fen, c.expected);
    chess::FenPosition position;
    // The text goes through the shared reader and then back into the engine, which must give the
    // same text again.
    EXPECT_EQ(chess::ReadFen(fen, position), "");
    EXPECT_EQ(engine_->SetPosition(fen, {}), "");
    EXPECT_EQ(engine_->Fen(), fen);
    const std::string board = engine_->Board();
    EXPECT_EQ(board.find('\0'), std::string::npos) << "the board holds NUL bytes";
    // The expected diagram is drawn from the record read back from the FEN, so the engine's board
    // and its FEN must agree with each other.
    EXPECT_EQ(board, chess::BoardDiagram(position));
  }
}

// Every go ends with exactly one bestmove, also one refused or with nothing
// to search, whichever way it ends.
TEST_P(Conformance, EveryGoAnswersExactlyOneBestmove) {
  struct Case {
    std::vector<std::string> commands;
    int gos;
    const char* last;  // the last bestmove, "" = a legal move
  };
  const std::string mated = "position fen 5Q1k/8/6K1/8/8/8/8/8 b - - 0 1";
  const std::string stalemate = "position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1";
  const std::vector<Case> cases = {
      {{"position startpos", "go depth 0"}, 1, "bestmove 0000"},
      {{"position startpos", "go sideways 3"}, 1, "bestmove 0000"},
      {{"position startpos", "go movetime -1", "go depth 1"}, 2, ""},
      {{mated, "go depth 2"}, 1, "bestmove 0000"},
      {{stalemate, "go"}, 1, "bestmove 0000"},
      {{mated, "go infinite", "stop"}, 1, "bestmove 0000"},
      {{stalemate, "go wtime 1000 btime 1000"}, 1, "bestmove 0000"},
      {{"position startpos", "go infinite", "go depth 1"}, 2, ""},
      {{"position startpos", "go infinite", "stop", "go nodes 500"}, 2, ""},
      // A refused position is never answered from the one before it.
      {{"position startpos moves e2e4", "position startpos moves e7e5", "go depth 1"}, 1, "bestmove 0000"},
      {{"position startpos moves e2e4", "position fen 8/8/8/8/8/8/8/8 w - - 0 1", "go"}, 1, "bestmove 0000"},
      {{"position startpos moves e2e4", "position sideways", "go movetime 100"}, 1, "bestmove 0000"},
      {{"position startpos moves e7e5", "position startpos", "go depth 1"}, 1, ""},
      {{"position startpos moves e7e5", "ucinewgame", "go depth 1"}, 1, ""},
  };
  uci_test::SessionDriver driver(*engine_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commands.back());
    const std::vector<std::string> lines = driver.Run(c.commands);
    std::vector<std::string> answers;
    for (const std::string& l : lines)
      if (l.rfind("bestmove ", 0) == 0) answers.push_back(l);
    ASSERT_EQ(static_cast<int>(answers.size()), c.gos);
    if (*c.last != '\0') {
      EXPECT_EQ(answers.back(), c.last);
    } else {
      EXPECT_EQ(answers.back().size(), std::string("bestmove e2e4").size()) << answers.back();
    }
  }
}

// Runs every test above once per engine and names each run after it, so a failure tells at once
// which engine broke the rule.
INSTANTIATE_TEST_SUITE_P(Engines, Conformance, testing::ValuesIn(BuiltEngines()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
