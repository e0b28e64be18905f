// The searching half of engine 3's UCI facade: limits, book, info lines.
#include "engines/gorvel/gorvel_uci_search.h"

#include "tests/engines/gorvel/controlled_gorvel.h"

namespace gorveltest {
namespace {

// Runs searches through the UCI facade on the inherited engine e and checks three things: the move
// text returned, the reports collected in infos, and the limits left behind in e.searchMove. Go
// empties infos before each search, so assertions see only the latest one. The stop flag is not
// reset by Go: once a test raises it, later searches of that test start stopped.
class UciSearch : public ControlledGorvel {
 protected:
  // The budget travels apart from the limits, so a timed test passes both. A null bookLine means
  // that no game line is known.
  std::string Go(const uci::SearchLimits& limits, const std::string* bookLine = nullptr, uci::i64 budgetMs = 0) {
    infos.clear();
    return search.Search(e, bookLine, limits, budgetMs, stop,
                         [this](const uci::SearchInfo& info) { infos.push_back(info); });
  }
  uci::SearchLimits Depth(uci::i64 depth) {
    uci::SearchLimits limits;
    limits.depth = depth;
    return limits;
  }

  uci::GorvelUciSearch search;
  std::atomic<bool> stop{false};
  std::vector<uci::SearchInfo> infos;
};

TEST_F(UciSearch, ReportsEveryIterationAndKeepsTheGamesLimits) {
  EXPECT_FALSE(Go(Depth(5)).empty());
  ASSERT_EQ(infos.size(), 5u);
  for (std::size_t i = 0; i < infos.size(); ++i) {
    EXPECT_EQ(infos[i].depth, static_cast<uci::i64>(i + 1));
    EXPECT_FALSE(infos[i].pv.empty());
    EXPECT_GT(infos[i].nodes, 0);
  }
  // Five iterations were asked for, yet maxDepth reads 3 again: a request's limits, and the
  // pointer to the caller's stop flag, must not outlast the search.
  EXPECT_EQ(e.searchMove.maxDepth, 3);
  EXPECT_EQ(e.searchMove.thinkSeconds, 4);
  EXPECT_EQ(e.searchMove.moveTimeMicros, 0);
  EXPECT_EQ(e.searchMove.stopRequest, nullptr);
}

TEST_F(UciSearch, PlainGoSearchesAsTheGame) {
  Go(uci::SearchLimits{});
  EXPECT_EQ(infos.back().depth, 3);
}

TEST_F(UciSearch, MovesCarryTheirPromotionLetter) {
  Load("8/P7/8/8/8/8/8/k6K w - - 0 1");
  EXPECT_EQ(Go(Depth(3)), "a7a8q");
  EXPECT_EQ(infos.back().pv.front(), "a7a8q");
}

TEST_F(UciSearch, MateScoresInMoves) {
  struct Case {
    const char* fen;
    uci::i64 mate;
  };
  // Scores are from the side to move: White mates with d1d8, giving 1; Black has only h8g8, then
  // a1a8 mates, giving -1.
  const std::vector<Case> cases = {
      {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 20", 1},
      {"7k/8/6K1/8/8/8/8/R7 b - - 0 20", -1},
  };
  for (const Case& c : cases) {
    Load(c.fen);
    Go(Depth(4));
    ASSERT_FALSE(infos.empty()) << c.fen;
    EXPECT_TRUE(infos.back().mate) << c.fen;
    EXPECT_EQ(infos.back().score, c.mate) << c.fen;
  }
  gorvel::IterationReport r;
  // The distance from kMate counts half-moves, the report full moves: 3 half-moves round up to
  // mate in 2, and 4 while being mated give -2.
  r.score = gorvel::SearchMove::kMate - 3;
  EXPECT_EQ(uci::GorvelUciSearch::Progress(r).score, 2);
  r.score = -(gorvel::SearchMove::kMate - 4);
  EXPECT_EQ(uci::GorvelUciSearch::Progress(r).score, -2);
  r.score = 250;
  EXPECT_FALSE(uci::GorvelUciSearch::Progress(r).mate);
}

TEST_F(UciSearch, OwnBookAnswersOnlyFromTheStartPosition) {
  search.ownBook = true;
  const std::string start;
  EXPECT_EQ(Go(Depth(2), &start), "e2e4");
  // A book answer comes without any iteration, so nothing is reported.
  EXPECT_TRUE(infos.empty());
  // The move is made on the board too, so that board and book line describe the same position.
  ASSERT_TRUE(e.board.MakeMove(e.board.FindMoveOnBoard("e2e4")));
  const std::string afterE4 = "e2e4";
  EXPECT_EQ(Go(Depth(2), &afterE4), "c7c5");
  // A position from a FEN: the book is not asked.
  Go(Depth(2), nullptr);
  EXPECT_EQ(infos.size(), 2u);
  search.ownBook = false;
  Go(Depth(2), &afterE4);
  EXPECT_EQ(infos.size(), 2u);
}

TEST_F(UciSearch, MillisecondBudgetAndStop) {
  // Time moves only with readings, so the 100 ms budget is gone after about five of them, whatever
  // the machine's speed.
  step = 20000;  // 20 ms per clock reading
  uci::SearchLimits limits;
  limits.movetimeMs = 100;
  const std::string move = Go(limits, nullptr, 100);
  EXPECT_TRUE(LegalLine(move.substr(0, 4) + " ")) << move;
  EXPECT_LT(infos.back().depth, 30);

  uci::SearchLimits infinite;
  infinite.infinite = true;
  // Raised before the search begins: even then a move must come back.
  stop = true;
  step = 1;
  EXPECT_FALSE(Go(infinite).empty());
}

// A movetime is thought out until its end; the same budget from a clock
// may be left once an iteration could not finish in what remains.
TEST_F(UciSearch, AMovetimeIsUsedInFullAClocksShareMayEndEarly) {
  step = 50000;  // 50 ms per clock reading
  uci::SearchLimits movetime;
  movetime.movetimeMs = 300;
  uci::SearchLimits clock;
  // Both searches get the same 300 ms budget; only the kind of limit differs.
  clock.wtimeMs = clock.btimeMs = 9000;
  Go(movetime, nullptr, 300);
  EXPECT_TRUE(e.searchMove.abort) << "ended by the time limit";
  Go(clock, nullptr, 300);
  EXPECT_FALSE(e.searchMove.abort) << "ended before the time limit";
  EXPECT_FALSE(e.searchMove.fixedMoveTime);
}

TEST_F(UciSearch, NodeLimitAfterTheFirstIteration) {
  uci::SearchLimits limits;
  // One node is less than any iteration needs, but depth 1 is still finished so that there is a
  // move to return.
  limits.nodes = 1;
  EXPECT_FALSE(Go(limits).empty());
  ASSERT_FALSE(infos.empty());
  EXPECT_EQ(infos.front().depth, 1);
  EXPECT_LT(infos.back().nodes, 1000);
  limits.nodes = 20000;
  Go(limits);
  EXPECT_GE(infos.back().nodes, 20000);
  // The limit may be overrun, but by less than 1,000 nodes.
  EXPECT_LT(infos.back().nodes, 21000);
  EXPECT_EQ(e.searchMove.nodeLimit, 0);
}

TEST_F(UciSearch, NoMoveGivesNothingAfterAnEarlierSearch) {
  EXPECT_FALSE(Go(Depth(2)).empty());
  // The root line's first slot still holds that search's move.
  Load("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");
  // Black is stalemated, so the answer must be empty and not the earlier search's move.
  EXPECT_EQ(Go(Depth(2)), "");
  EXPECT_TRUE(infos.empty());
}

TEST(UciBench, SameNodesEveryRun) {
  uci::GorvelUciSearch search;
  const char* fen = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4";
  const uci::i64 first = search.BenchSearch(fen, 4);
  EXPECT_GT(first, 0);
  // Neither what the first run left in this object nor starting from a new one may change the
  // count.
  EXPECT_EQ(search.BenchSearch(fen, 4), first);
  EXPECT_EQ(uci::GorvelUciSearch().BenchSearch(fen, 4), first);
  EXPECT_EQ(search.BenchSearch("not a fen", 4), -1);
}

}  // namespace
}  // namespace gorveltest
