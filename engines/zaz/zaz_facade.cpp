/*
 * Answers position, search, perft and bench requests on one long-lived ZAZ object, `zaz_`. A
 * position is built on a trial copy and replaces `zaz_` once each of its moves has been played. A
 * search first tries the opening library if that option is on; otherwise it lends `zaz_` the
 * caller's stop flag, limits and an iteration callback, runs FindMove, and takes them all back.
 * Progress turns the engine's score and main line into a report, both during the search and after
 * it. The generator `ZAZ::rnd` is shared by all ZAZ objects, so the bench saves and restores it.
 */
#include "engines/zaz/zaz_facade.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>

#include "engines/common/board_diagram.h"
#include "engines/common/fen_position.h"
#include "engines/common/local_second.h"
#include "engines/common/move_text.h"
#include "engines/common/unsigned_index.h"
#include "engines/zaz/zaz_level.h"
#include "engines/zaz/zazchess/zaz.h"

namespace uci {

namespace {

using chess::U;
using zaz::ZAZ;

// A time limit no search reaches: depth-only and infinite searches.
constexpr i64 kNoTimeLimitMs = 1000LL * 3600 * 24 * 365;
constexpr i64 kBenchDepth = 7;
constexpr std::uint64_t kBenchSeed = 12345;
// Scores from here up are reported as mates: (32000 - 28800 + 64) / 128 gives 25 plies as the
// longest distance shown.
constexpr i64 kMateBound = 28800;

i64 SteadyMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool IsMove(const zaz::MOVETYPE& m) { return m.movpiece != zaz::EMPTY; }

bool IsPromotion(const zaz::MOVETYPE& m) { return m.special && m.movpiece >= zaz::QUEEN && m.movpiece <= zaz::KNIGHT; }

// Plays a coordinate move if it is legal; else says why not.
std::string PlayMove(ZAZ& z, const std::string& text) {
  // The text's form is checked first because the substr calls and square look-ups below rely on
  // it.
  if (!chess::WellFormedMoveText(text)) return chess::MalformedMoveError(text);
  const i64 from = ZAZ::sqByAt(text.substr(0, 2));
  const i64 to = ZAZ::sqByAt(text.substr(2, 2));
  bool promotionWithoutLetter = false;
  z.InitMovGen();
  // The generated list counts from 1, and its moves may still leave the king in check, hence the
  // separate IsLegal test.
  for (i64 i = 1; i <= z.genCount; ++i) {
    const zaz::MOVETYPE m = z.genList[U(i)];
    if (m.fromsquare != from || m.tosquare != to || ZAZ::MoveCoords(m).substr(0, 4) != text.substr(0, 4)) continue;
    if (ZAZ::MoveCoords(m) != text) {
      // A four-character text that fits a promotion is remembered, so that the error can say the
      // piece letter is absent: "e7e8" matches none of "e7e8q", "e7e8r" and so on.
      promotionWithoutLetter = promotionWithoutLetter || (IsPromotion(m) && text.size() == 4);
      continue;
    }
    if (!z.IsLegal(m)) break;
    z.DoMove(m);
    return "";
  }
  return chess::IllegalMoveError(text, promotionWithoutLetter);
}

class ZazFacade final : public BlockingEngine {
 public:
  ZazFacade() {
    zaz_.clock = SteadyMicros;
    // The sink is looked up at each line, not captured, so one set later by SetDiagnostics takes
    // effect, and the copies of `zaz_` made below report to it too.
    zaz_.output = [this](const std::string& line) {
      if (diagnostics_) diagnostics_(line);
    };
    // As in the game: the seconds of the local time vary the random choices.
    ZAZ::rnd.Advance(4 * chess::LocalSecond());
    zaz_.windowRnd.Advance(4 * chess::LocalSecond());
  }

  std::string Name() const override { return "Brelo ZAZ"; }
  std::string Author() const override { return "the Brelo Chess developers"; }

  std::vector<OptionSpec> Options() const override { return {OwnBookOption()}; }

  std::string SetOption(const std::string& name, const std::string& value) override {
    return SetOwnBook(name, value, ownBook_);
  }

  void NewGame() override { zaz_.ResetGame(); }

  bool SetLevel(const EngineLevel& level) override {
    level_ = level;
    return true;
  }

  std::string SetPosition(const std::string& fen, const std::vector<std::string>& moves) override {
    // All work is done on a copy, so a bad FEN or an illegal move halfway through the list leaves
    // the current position as it was. Playing the moves one by one also builds the move stack that
    // the repetition and fifty-move rules read.
    ZAZ trial = zaz_;
    if (fen.empty()) {
      trial.ResetGame();
    } else {
      chess::FenPosition position;
      const std::string error = chess::ReadFen(fen, position);
      if (!error.empty()) return "malformed FEN '" + fen + "': " + error;
      trial.SetupPosition(position);
    }
    for (const std::string& m : moves) {
      const std::string error = PlayMove(trial, m);
      if (!error.empty()) return error;
    }
    zaz_ = std::move(trial);
    return "";
  }

  std::string Fen() const override { return zaz_.GetFen(); }

  std::string Board() const override {
    chess::FenPosition position;
    chess::ReadFen(zaz_.GetFen(), position);
    return chess::BoardDiagram(position);
  }

  i64 BenchDepth() const override { return kBenchDepth; }

  i64 BenchSearch(const std::string& fen, i64 depth) override {
    // A fresh object keeps the game's position and search state out of the node count. An
    // unreadable FEN gives -1, and a depth of 0 is raised to 1.
    ZAZ bench;
    bench.clock = SteadyMicros;
    bench.output = zaz_.output;
    std::string error;
    if (!bench.SetupFen(fen, error)) return -1;
    bench.searchDepthLimit = std::clamp<i64>(depth, 1, zaz::MAXPLY);
    bench.timeLimitMs = kNoTimeLimitMs;
    // The root's random term must repeat from run to run; play afterwards
    // goes on with the generator where it was.
    const zaz::ZazRandom savedRandom = ZAZ::rnd;
    ZAZ::rnd.Reseed(kBenchSeed);
    bench.FindMove();
    ZAZ::rnd = savedRandom;
    return bench.nodeCount;
  }

  void SetDiagnostics(TextSink sink) override { diagnostics_ = std::move(sink); }

 protected:
  bool WhiteToMove() const override { return zaz_.player == zaz::WHITE; }

  bool PerftBlocking(i64 depth, std::atomic<bool>& stop, const PerftSink& rootMove) override {
    zaz_.stopRequest = &stop;
    const bool complete = zaz_.PerftDivide(depth, rootMove);
    zaz_.stopRequest = nullptr;
    return complete;
  }

  std::string SearchBlocking(const SearchLimits& limits, i64 budgetMs, std::atomic<bool>& stop,
                             const InfoSink& info) override {
    // A library move is returned at once, before any limit or callback is set, and no progress is
    // reported for it.
    if (ownBook_) {
      const std::string m = zaz_.FindOpeningMove();
      if (zaz_.bookFound && !m.empty()) return m;
    }
    // Without limits the search keeps the game's own, at the level.
    if (limits.Unlimited()) {
      zaz::ApplyLevel(zaz_, level_);
    } else {
      zaz_.searchDepthLimit = limits.depth > 0 ? std::min(limits.depth, zaz::MAXPLY) : zaz::MAXPLY;
      // A missing budget needs the huge limit, since a zero here would mean the engine's own time
      // limit.
      zaz_.timeLimitMs = budgetMs > 0 ? budgetMs : kNoTimeLimitMs;
    }
    // Starting at -1, which no node count equals, makes sure of at least one report even when no
    // iteration completes.
    i64 reportedNodes = -1;
    i64 completed = 0;
    zaz_.stopRequest = &stop;
    zaz_.nodeLimit = limits.nodes;
    zaz_.onIteration = [&] {
      completed = zaz_.iteration;
      reportedNodes = zaz_.nodeCount;
      info(Progress(completed));
    };
    const std::string move = zaz_.FindMove();
    // A search cut short inside an iteration may still have improved the line.
    if (zaz_.nodeCount != reportedNodes) info(Progress(std::max<i64>(completed, 1)));
    // The flag belongs to the caller and the callback refers to this call's locals, so neither may
    // stay in `zaz_` after the return. The zeroed limits keep one search's level from leaking into
    // the next, as the branch with explicit limits sets neither iterationLimit nor rootWindow.
    zaz_.stopRequest = nullptr;
    zaz_.nodeLimit = 0;
    zaz_.onIteration = nullptr;
    zaz_.searchDepthLimit = 0;
    zaz_.timeLimitMs = 0;
    zaz_.iterationLimit = 0;
    zaz_.rootWindow = 0;
    return move;
  }

 private:
  SearchInfo Progress(i64 depth) {
    SearchInfo r;
    r.depth = depth;
    const i64 v = zaz_.MainScore();
    if (std::abs(v) >= kMateBound) {
      // Being mated at ply p is worth -(32000 - 128 (p - 1)); the main
      // line's margin of 8 is rounded away.
      const i64 plies = (32000 - std::abs(v) + 64) / 128;
      r.mate = true;
      // Plies become full moves, negative when being mated: 31616 is 3 plies and gives mate in 2,
      // while -31744 is 2 plies and gives -1.
      r.score = v > 0 ? (plies + 1) / 2 : -(plies / 2);
    } else {
      // From 256 per pawn to centipawns: 128 becomes 50.
      r.score = v * 100 / 256;
    }
    r.nodes = zaz_.nodeCount;
    r.timeMs = (zaz_.Now() - zaz_.timer.startTime) / 1000;
    // The main line may keep moves of a longer line from an earlier
    // iteration; they are shown only as far as they are legal in sequence.
    ZAZ line = zaz_;
    for (i64 i = 1; i <= zaz_.plyLimit + 1 && IsMove(zaz_.mainLine.a[U(i)]); ++i) {
      const std::string m = ZAZ::MoveCoords(zaz_.mainLine.a[U(i)]);
      if (!PlayMove(line, m).empty()) break;
      r.pv.push_back(m);
    }
    return r;
  }

  ZAZ zaz_;
  bool ownBook_ = false;
  TextSink diagnostics_;
  EngineLevel level_;
};

}  // namespace

std::unique_ptr<EngineFacade> MakeZazFacade() { return MakeThreadedFacade<ZazFacade>(); }

}  // namespace uci
