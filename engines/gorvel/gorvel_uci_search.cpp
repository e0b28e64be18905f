#include "engines/gorvel/gorvel_uci_search.h"

#include <algorithm>
#include <cstdlib>

#include "engines/gorvel/gorvel_level.h"
#include "engines/gorvel/gorvelchess/perft.h"

namespace uci {

namespace {

// A depth that only a search stopped by time or by the user reaches.
constexpr i64 kUnlimitedDepth = 30;
// Whole seconds no search reaches; a millisecond budget or stop ends it.
constexpr i64 kNoSecondsLimit = 1000LL * 3600 * 24 * 365;
constexpr std::uint64_t kBenchSeed = 12345;

struct Settings {
  i64 maxDepth, maxQDepth, thinkSeconds, maxThinkSeconds, moveTimeMicros, nodeLimit;
  bool fixedMoveTime;
};

Settings Save(const gorvel::SearchMove& s) {
  return {s.maxDepth, s.maxQDepth, s.thinkSeconds, s.maxThinkSeconds, s.moveTimeMicros, s.nodeLimit, s.fixedMoveTime};
}

void Restore(gorvel::SearchMove& s, const Settings& saved) {
  s.maxDepth = saved.maxDepth;
  s.maxQDepth = saved.maxQDepth;
  s.thinkSeconds = saved.thinkSeconds;
  s.maxThinkSeconds = saved.maxThinkSeconds;
  s.moveTimeMicros = saved.moveTimeMicros;
  s.nodeLimit = saved.nodeLimit;
  s.fixedMoveTime = saved.fixedMoveTime;
  s.stopRequest = nullptr;
  s.onIteration = nullptr;
  s.rootWindow = 0;
}

bool IsMove(const gorvel::Move& m) { return m.moveType != gorvel::NoMoveKind && m.fromSquare != m.toSquare; }

bool IsLegal(gorvel::Board& board, const gorvel::Move& m) {
  const bool legal = board.MakeMove(m);
  board.UnMakeMove(m);
  return legal;
}

// The first legal move in generation order; NoMove when there is none.
gorvel::Move FirstLegalMove(gorvel::Board& board) {
  gorvel::MoveList list;
  board.moveGenerator->GenerateMoves(list);
  for (const gorvel::Move& m : list) {
    if (IsLegal(board, m)) return m;
  }
  return gorvel::MoveDo::NoMove;
}

bool SameMove(const gorvel::Move& a, const gorvel::Move& b) {
  return a.fromSquare == b.fromSquare && a.toSquare == b.toSquare && a.moveType == b.moveType;
}

// Whether `m` is one of the position's legal moves (a line slot left from
// an earlier search may not be).
bool IsLegalHere(gorvel::Board& board, const gorvel::Move& m) {
  if (!IsMove(m)) return false;
  gorvel::MoveList list;
  board.moveGenerator->GenerateMoves(list);
  for (const gorvel::Move& g : list) {
    if (SameMove(g, m)) return IsLegal(board, g);
  }
  return false;
}

}  // namespace

SearchInfo GorvelUciSearch::Progress(const gorvel::IterationReport& report) {
  SearchInfo info;
  info.depth = report.depth;
  const i64 v = report.score;
  if (std::abs(v) >= gorvel::SearchMove::kMateBound) {
    // Mate at ply p scores 1000000 - p for the mating side.
    const i64 plies = gorvel::SearchMove::kMate - std::abs(v);
    info.mate = true;
    info.score = v > 0 ? (plies + 1) / 2 : -(plies / 2);
  } else {
    info.score = v;
  }
  info.nodes = report.nodes;
  info.timeMs = report.elapsedMicros / 1000;
  for (const gorvel::Move& m : report.line) {
    if (!IsMove(m)) break;
    info.pv.push_back(gorvel::MoveText(m));
  }
  return info;
}

std::string GorvelUciSearch::Search(gorvel::Engine& engine, const std::string* bookLine, const SearchLimits& limits,
                                    i64 budgetMs, std::atomic<bool>& stop, const EngineFacade::InfoSink& info) {
  if (ownBook && bookLine != nullptr) {
    const std::string answer = book_.zq_Opening(*bookLine);
    // The book knows only the game's moves; its candidate is checked here.
    if (answer.size() >= 4) {
      const gorvel::Move m = engine.board.FindMoveOnBoard(answer.substr(0, 4));
      if (IsMove(m) && IsLegal(engine.board, m)) return gorvel::MoveText(m);
    }
  }
  // Mate or stalemate on the board: nothing to search.
  const gorvel::Move fallback = FirstLegalMove(engine.board);
  if (!IsMove(fallback)) return "";
  gorvel::SearchMove& s = engine.searchMove;
  const Settings saved = Save(s);
  if (limits.Unlimited()) {
    gorvel::ApplyLevel(s, level);
  } else {
    s.maxDepth = std::clamp<i64>(limits.depth > 0 ? limits.depth : kUnlimitedDepth, 1, kUnlimitedDepth);
    s.thinkSeconds = s.maxThinkSeconds = kNoSecondsLimit;
    s.moveTimeMicros = budgetMs > 0 ? budgetMs * 1000 : 0;
    // A movetime is thought out in full; a clock's share may be left early.
    s.fixedMoveTime = limits.movetimeMs > 0;
    s.nodeLimit = limits.nodes;
  }
  s.stopRequest = &stop;
  i64 reportedNodes = -1;
  i64 completed = 0;
  s.onIteration = [&](const gorvel::IterationReport& r) {
    completed = r.depth;
    reportedNodes = r.nodes;
    info(Progress(r));
  };
  s.FindBestMove();
  const gorvel::Move found = s.pvTable[0][0];
  const gorvel::Move best = IsLegalHere(engine.board, found) ? found : fallback;
  // A search cut short inside an iteration may still have found a better move.
  if (s.nodes + s.qNodes != reportedNodes) {
    gorvel::IterationReport last;
    last.depth = std::max<i64>(completed, 1);
    last.score = s.board->colorToMove == gorvel::Black ? -s.bestScore : s.bestScore;
    last.nodes = s.nodes + s.qNodes;
    last.elapsedMicros = s.clock() - s.startTime;
    last.line.assign(s.pvTable[0].begin(), s.pvTable[0].begin() + std::max<i64>(s.pvLength[0], 1));
    if (!SameMove(last.line.front(), best)) last.line = {best};
    info(Progress(last));
  }
  Restore(s, saved);
  return gorvel::MoveText(best);
}

i64 GorvelUciSearch::BenchSearch(const std::string& fen, i64 depth) {
  // Silent from construction on: its self-test must not print onto the protocol output.
  if (!bench_) bench_ = std::make_unique<gorvel::Engine>([](const std::string&) {});
  gorvel::Engine& e = *bench_;
  if (!e.board.FEN_To_Board(fen).empty()) return -1;
  e.searchMove.ClearKillerMoves();
  e.searchMove.ClearHistory();
  e.rnd.Reseed(kBenchSeed);
  gorvel::SearchMove& s = e.searchMove;
  s.maxDepth = std::clamp<i64>(depth, 1, kUnlimitedDepth);
  s.thinkSeconds = s.maxThinkSeconds = kNoSecondsLimit;
  s.FindBestMove();
  return s.nodes + s.qNodes;
}

}  // namespace uci
