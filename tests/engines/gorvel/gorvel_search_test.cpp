// Engine 3's search with the clock and the noise in the test's hands.
#include "tests/engines/gorvel/controlled_gorvel.h"

namespace gorveltest {
namespace {

using gorvel::i64;
using gorvel::Move;

class Search : public ControlledGorvel {
 protected:
  // Fields that any make/unmake slip would change (piece-list order may).
  struct Position {
    std::array<gorvel::u64, 2> colorPieces;
    std::array<std::array<gorvel::u64, 6>, 2> pieceBB;
    std::array<int, 64> squares;
    int colorToMove, epSquare, halfMoveNr, fiftyMoveNr;
    std::array<bool, 2> shortRights, longRights;
    std::vector<Move> history;
    std::vector<gorvel::BoardState> states;
    std::array<int, 2> material, pst;
    bool operator==(const Position&) const = default;
  };
  Position Snapshot() const {
    const gorvel::Board& b = e.board;
    std::array<int, 64> squares{};
    for (int q = 0; q < 64; ++q) squares[q] = b.squareContent[q].pieceType + 8 * b.squareContent[q].pieceColor;
    return {b.colorPieces,    b.pieceBB,       squares,       b.colorToMove, b.epSquare, b.halfMoveNr, b.fiftyMoveNr,
            b.canCastleShort, b.canCastleLong, b.moveHistory, b.stateStack,  b.material, b.pstScore};
  }
  std::string Think() {
    e.searchMove.FindBestMove();
    return e.searchMove.results.pvText;
  }
};

TEST_F(Search, StartPositionCompletesDepthThree) {
  const Position before = Snapshot();
  const std::string line = Think();
  EXPECT_EQ(e.searchMove.depthReached, 3);
  EXPECT_EQ(line.size(), 15u) << line;
  EXPECT_TRUE(LegalLine(line));
  EXPECT_TRUE(Snapshot() == before);
}

TEST_F(Search, SolvesTacticsWithinDepthThree) {
  struct Case {
    const char* fen;
    const char* move;
    const char* what;
  };
  const std::vector<Case> cases = {
      {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 20", "d1d8", "back-rank mate"},
      {"4k3/8/8/3q4/8/8/3R4/4K3 w - - 0 20", "d2d5", "a hanging queen"},
      {"r3k3/8/8/3N4/8/8/8/4K3 w - - 0 20", "d5c7", "knight fork"},
      {"4k3/8/8/8/3n4/8/8/R3K3 b - - 0 20", "d4c2", "knight fork for Black"},
  };
  for (const Case& c : cases) {
    Load(c.fen);
    const std::string line = Think();
    EXPECT_EQ(line.substr(0, 4), c.move) << c.what << ": " << line;
    EXPECT_TRUE(LegalLine(line)) << c.what;
  }
}

// The capture search sees three captures deep: an even trade that removes
// a defender, the recapture, and the man that was defended. Taking the
// defended knight at once loses the exchange and is not in the set at all.
TEST_F(Search, CaptureSearchFindsAnEvenTradeThatRemovesADefender) {
  gorvel::SearchMove& s = e.searchMove;
  // Nb4xc6 b7xc6 Rd1xd4: a bishop up.
  Load("6k1/1p6/2n5/8/1N1b4/8/8/3R3K w - - 0 30");
  const i64 standPat = e.evaluator.GetEvaluation();
  const i64 found = s.QSearch(s.maxQDepth, -gorvel::SearchMove::kInfinity, gorvel::SearchMove::kInfinity);
  EXPECT_GT(found, standPat + 250) << "stand pat " << standPat;
  // The search of depth 1 therefore plays the trade.
  s.maxDepth = 1;
  EXPECT_EQ(Think().substr(0, 4), "b4c6");
  // The same for Black, seen from its side.
  Load("3r3k/8/8/1n1B4/8/2N5/1P6/6K1 b - - 0 30");
  EXPECT_GT(s.QSearch(s.maxQDepth, -gorvel::SearchMove::kInfinity, gorvel::SearchMove::kInfinity),
            e.evaluator.GetEvaluation() + 250);
}

TEST_F(Search, MateInOneStopsTheDeepening) {
  Load("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 20");
  EXPECT_EQ(Think(), "d1d8 ");
  EXPECT_EQ(e.searchMove.depthReached, 1);
  EXPECT_GE(e.searchMove.bestScore, gorvel::SearchMove::kMateBound);
  // The same from Black's side: the score is from White's view.
  Load("3r2k1/5ppp/8/8/8/8/5PPP/6K1 b - - 0 20");
  EXPECT_EQ(Think(), "d8d1 ");
  EXPECT_LE(e.searchMove.bestScore, -gorvel::SearchMove::kMateBound);
}

TEST_F(Search, DrawScoreStopsTheDeepening) {
  // Every reply leaves a drawn material balance: the root scores exactly 0.
  Load("4k3/8/8/8/8/8/8/2N1K3 w - - 0 20");
  Think();
  EXPECT_EQ(e.searchMove.bestScore, 0);
  EXPECT_EQ(e.searchMove.depthReached, 1);
}

TEST_F(Search, FailedSelfTestRefusesToSearch) {
  e.bitOpsOk = false;
  e.searchMove.results.pvText = "kept";
  EXPECT_EQ(Think(), "kept");
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "Error! Chess moves wrong. Seems it is 32-bit javascript.");
}

TEST_F(Search, TimeOutLeavesTheBoardAsItWas) {
  Load("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 10");
  const Position before = Snapshot();
  // Depth 3 takes fewer nodes than one clock check (every 10000 nodes);
  // deeper, five seconds have passed at the first check.
  gorvel::SearchMove& s = e.searchMove;
  s.maxDepth = 6;
  s.clock = [&] { return s.nodes > 0 && s.timeCheckCounter == 0 ? 5000000 : 0; };
  const std::string line = Think();
  EXPECT_TRUE(Snapshot() == before);
  EXPECT_TRUE(s.abort);
  EXPECT_LT(s.depthReached, 6);
  EXPECT_TRUE(LegalLine(line)) << line;
  EXPECT_FALSE(line.empty());
}

TEST_F(Search, KillerRule) {
  gorvel::SearchMove& s = e.searchMove;
  s.ClearKillerMoves();
  s.ply = 2;
  const Move quiet{12, 28, gorvel::PawnDoubleStep, gorvel::NoCapture, 0};
  const Move other{6, 21, gorvel::Knight, gorvel::NoCapture, 0};
  s.StoreKillerAndHistory(other, 3);
  s.StoreKillerAndHistory(quiet, 3);
  EXPECT_EQ(s.killer1[2], quiet);
  EXPECT_EQ(s.killer2[2], other);
  // The same move again: both slots hold it.
  s.StoreKillerAndHistory(quiet, 3);
  EXPECT_EQ(s.killer1[2], quiet);
  EXPECT_EQ(s.killer2[2], quiet);
  // Captures go to the history only.
  const Move capture{28, 35, gorvel::Pawn, gorvel::Pawn + 8 * gorvel::Pawn, 0};
  s.StoreKillerAndHistory(capture, 2);
  EXPECT_EQ(s.killer1[2], quiet);
  EXPECT_EQ(s.History(gorvel::White, 28, 35), 8);
  EXPECT_EQ(s.History(gorvel::White, 12, 28), 32);
}

TEST_F(Search, HistoryDecaysBetweenSearches) {
  gorvel::SearchMove& s = e.searchMove;
  s.History(gorvel::White, 12, 28) = 1600;
  s.historyMax[gorvel::White] = 1600;
  s.maxDepth = 1;
  Think();
  EXPECT_GE(s.History(gorvel::White, 12, 28), 100);
  EXPECT_LT(s.History(gorvel::White, 12, 28), 1600);
}

// Whole seconds from the start; past the deadline the search ends, unless a
// root move after the third is still being searched: then, once, the
// deadline moves to min(maxThinkSeconds, 3 * thinkSeconds).
TEST_F(Search, TimeRulesWithTheOneExtension) {
  gorvel::SearchMove& s = e.searchMove;
  s.thinkSeconds = 2;
  s.maxThinkSeconds = 5;  // below 3 * thinkSeconds: the cap holds
  struct Case {
    const char* what;
    long long nowMicros;
    long long rootMoveIndex;
    bool extendedBefore;
    bool finished;
    bool extendedAfter;
    long long deadlineSeconds;
  };
  const Case cases[] = {
      {"a second left", 500000, 0, false, false, false, 2},
      {"less than a second left, an early root move", 1500000, 2, false, true, false, 2},
      {"less than a second left, a late root move", 1500000, 3, false, false, true, 5},
      {"past the extended deadline too", 5000000, 5, false, true, true, 5},
      {"extended once already", 1500000, 5, true, true, true, 2},
  };
  for (const Case& c : cases) {
    step = 0;
    now = 0;
    s.StartThinkingTimer();
    s.rootMoveIndex = c.rootMoveIndex;
    s.extended = c.extendedBefore;
    now = c.nowMicros;
    EXPECT_EQ(s.IsSearchTimeFinished(), c.finished) << c.what;
    EXPECT_EQ(s.extended, c.extendedAfter) << c.what;
    EXPECT_EQ(s.deadline, c.deadlineSeconds * 1000000) << c.what;
  }
  now = 3500000;
  EXPECT_EQ(s.NrSecondsLeft(), -1);
}

// The next iteration starts only if the whole seconds left are at least
// three times the whole seconds the last one took.
TEST_F(Search, DeepeningNeedsThreeTimesTheLastIterationsTime) {
  gorvel::SearchMove& s = e.searchMove;
  struct Case {
    long long microsPerIteration;
    long long depthReached;
  };
  // 4 s to think: 0.9 s rounds to 0; 1 s leaves 3 after the first and 2
  // after the second; 1.1 s leaves 2 after the first.
  for (const Case& c : {Case{900000, 3}, Case{1000000, 2}, Case{1100000, 1}}) {
    e.SetupBoard();
    s.depthReached = 0;  // the clock reads it: the search starts at 0
    s.clock = [&] { return s.depthReached * c.microsPerIteration; };
    s.FindBestMove();
    EXPECT_EQ(s.depthReached, c.depthReached) << c.microsPerIteration;
    EXPECT_FALSE(s.abort);
  }
}

// A fixed time a move (a front end's movetime) is used in full: only the
// limit, a mate or the last depth end the deepening, not the rules that
// save a clock's share: an iteration that might not finish in the time
// left, or a draw score.
TEST_F(Search, AFixedMoveTimeIsUsedInFull) {
  struct Case {
    const char* what;
    const char* fen;
    bool fixed;
    bool byTime;  // ended by the time limit
    i64 depth;    // else the last depth completed
  };
  const char* middlegame = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 10";
  const char* draw = "4k3/8/8/8/8/8/8/2N1K3 w - - 0 20";
  const char* mate = "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 20";
  const Case cases[] = {
      {"past half the time", middlegame, false, false, 1},
      {"past half the time, fixed", middlegame, true, true, 0},
      {"a draw score", draw, false, false, 1},
      {"a draw score, fixed", draw, true, false, 12},
      {"a mate, fixed", mate, true, false, 1},
  };
  gorvel::SearchMove& s = e.searchMove;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load(c.fen);
    s.maxDepth = 12;
    s.thinkSeconds = s.maxThinkSeconds = 1000;
    s.moveTimeMicros = 300000;
    s.fixedMoveTime = c.fixed;
    step = 100000;
    const std::string line = Think();
    EXPECT_TRUE(LegalLine(line)) << line;
    EXPECT_EQ(s.abort, c.byTime);
    if (!c.byTime) {
      EXPECT_EQ(s.depthReached, c.depth);
    }
  }
}

TEST_F(Search, MillisecondLimitAndStopRequest) {
  gorvel::SearchMove& s = e.searchMove;
  s.maxDepth = 20;
  s.thinkSeconds = s.maxThinkSeconds = 1000;
  s.moveTimeMicros = 300000;
  step = 50000;
  const Position before = Snapshot();
  const std::string line = Think();
  EXPECT_TRUE(LegalLine(line)) << line;
  EXPECT_TRUE(Snapshot() == before);
  EXPECT_LT(s.depthReached, 20);
  EXPECT_TRUE(s.abort || 2 * (now - s.startTime) >= s.moveTimeMicros);

  // A raised stop ends the search at its first clock check.
  std::atomic<bool> stop{true};
  s.moveTimeMicros = 0;
  s.stopRequest = &stop;
  step = 1;
  std::vector<gorvel::IterationReport> reports;
  s.onIteration = [&](const gorvel::IterationReport& r) { reports.push_back(r); };
  EXPECT_TRUE(LegalLine(Think()));
  EXPECT_TRUE(s.abort);
  EXPECT_LT(s.depthReached, 20);

  stop = false;
  s.maxDepth = 3;
  reports.clear();
  Think();
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports.back().depth, 3);
  EXPECT_EQ(reports.back().pv, s.results.pvText);
}

}  // namespace
}  // namespace gorveltest
