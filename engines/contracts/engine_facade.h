// What the UCI front end needs from an engine, and the facade that runs an
// engine's blocking search and perft on a thread of its own so that go
// returns at once and stop, isready and quit keep working while it counts or
// thinks.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engines/contracts/engine_level.h"

namespace uci {

using i64 = std::int64_t;

// The largest numbers the session passes on; larger ones are clamped to
// them. A year of clock time is beyond any game and far from overflow in
// any clock's units.
inline constexpr i64 kMaxClockMs = 365LL * 24 * 3600 * 1000;
inline constexpr i64 kMaxSearchDepth = 128;
inline constexpr i64 kMaxSearchNodes = 1'000'000'000'000'000;
inline constexpr i64 kMaxMovesToGo = 1000;
inline constexpr i64 kMaxPerftDepth = 15;

// The limits of one go command; 0 / -1 mean "not given". The session keeps
// each within the bounds above.
struct SearchLimits {
  i64 depth = 0;
  i64 nodes = 0;
  i64 movetimeMs = 0;
  i64 wtimeMs = -1;
  i64 btimeMs = -1;
  i64 wincMs = 0;
  i64 bincMs = 0;
  i64 movestogo = 0;
  bool infinite = false;

  bool HasClock() const { return wtimeMs >= 0 || btimeMs >= 0; }
  bool Unlimited() const { return depth == 0 && nodes == 0 && movetimeMs == 0 && !HasClock() && !infinite; }
};

// Time for one move from the clock of the side to move:
//   remaining / movestogo (30 when not given) + 3/4 of the increment,
//   at most remaining - max(remaining / 10, min(50 ms, remaining / 2)),
//   and at least 1 ms.
// The reserve keeps a margin for the engine's own overshoot and the GUI's
// latency; with very little time left half of it is kept back.
i64 TimeForMove(i64 remainingMs, i64 incMs, i64 movestogo);

// One line of search progress, already in UCI units.
struct SearchInfo {
  i64 depth = 0;
  i64 seldepth = 0;  // 0: not reported
  bool mate = false;
  i64 score = 0;  // centipawns, or moves to mate (negative: being mated)
  i64 nodes = 0;
  i64 timeMs = 0;
  std::vector<std::string> pv;
};

struct OptionSpec {
  std::string name;
  std::string type;  // check, spin, combo, button, string
  std::string defaultValue;
  i64 min = 0;
  i64 max = 0;
  std::vector<std::string> vars;  // the values of a combo
};

// Option names and check values are not case-sensitive in the protocol.
bool SameOptionName(const std::string& a, const std::string& b);
// Reads a check option's value, true or false; empty on success, else what
// was wrong, naming the option.
std::string ReadCheck(const std::string& option, const std::string& value, bool& checked);

// OwnBook, which every engine with an opening book offers (off by default).
OptionSpec OwnBookOption();
// Sets `ownBook` when `name` is OwnBook and `value` true or false; names and
// check values are not case-sensitive in the protocol. Empty on success,
// else what was wrong (any other name is an unknown option).
std::string SetOwnBook(const std::string& name, const std::string& value, bool& ownBook);

// What the session asks of an engine itself: its name, options, position
// and bench. Called only while no search or perft runs (the session stops
// one first), on the session's thread.
class EngineCommands {
 public:
  using TextSink = std::function<void(const std::string& line)>;

  virtual ~EngineCommands() = default;

  // For "id name" and "id author".
  virtual std::string Name() const = 0;
  virtual std::string Author() const = 0;
  // The options "uci" lists.
  virtual std::vector<OptionSpec> Options() const = 0;
  // Empty on success, else what was wrong. Names and check values are not
  // case-sensitive in the protocol.
  virtual std::string SetOption(const std::string& name, const std::string& value) = 0;

  // ucinewgame: forget what the engine learnt about the game (tables,
  // history); the position becomes the initial one.
  virtual void NewGame() = 0;
  // fen empty = the initial position. All or nothing: on an error the
  // position stays as it was and the error names the culprit. Engines read
  // the FEN with chess::ReadFen and refuse move text with the messages of
  // engines/common/move_text.h, so that all of them refuse alike.
  virtual std::string SetPosition(const std::string& fen, const std::vector<std::string>& moves) = 0;
  // The current position as six-field FEN, one that SetPosition accepts.
  virtual std::string Fen() const = 0;
  // The board as text lines for "d" (the session adds the FEN).
  virtual std::string Board() const = 0;
  // The static evaluation of the current position and its terms, as text
  // lines for "eval"; empty for an engine that does not show one.
  virtual std::string Eval() { return ""; }

  // The level a go without limits plays at, exactly as the game plays at
  // that level; EngineLevel{} (the start) is the game's own limits. False,
  // leaving the engine as it was, for an engine without levels.
  virtual bool SetLevel(const EngineLevel& level) { return level.Full(); }

  // Bench: a fixed-depth search of `fen` that counts the same nodes in every
  // run of the same build. Blocking; leaves the current position alone;
  // returns the node count, -1 for a FEN the engine refuses.
  virtual i64 BenchDepth() const = 0;
  virtual i64 BenchSearch(const std::string& fen, i64 depth) = 0;

  // Diagnostics of the engine (not protocol lines); dropped when unset.
  virtual void SetDiagnostics(TextSink sink) = 0;
};

// The engine behind the front end, one object per engine, made by the
// registry: its commands, and a search and perft that run beside the
// session. Go/Perft/Stop/Wait/Searching are called on the session's thread;
// the sinks run on the search thread.
class EngineFacade : public EngineCommands {
 public:
  using InfoSink = std::function<void(const SearchInfo&)>;
  using BestSink = std::function<void(const std::string& move)>;  // "0000": none
  using PerftSink = std::function<void(const std::string& move, i64 nodes)>;
  using PerftDone = std::function<void(bool stopped)>;

  // Non-blocking: the search reports through the sinks from its own thread;
  // best is called exactly once per Go.
  virtual void Go(const SearchLimits& limits, InfoSink info, BestSink best) = 0;
  // Non-blocking like Go: counts the legal move paths of `depth` plies
  // (depth >= 1) from the current position on the search thread. rootMove
  // gets each legal root move, in the engine's order, once its count is
  // complete; then done is called exactly once, stopped = true when Stop
  // ended the count early (the root move being counted is then left out).
  virtual void Perft(i64 depth, PerftSink rootMove, PerftDone done) = 0;
  // Ends a running search or perft and returns once it has reported its
  // end (bestmove, done).
  virtual void Stop() = 0;
  // Returns once the running search or perft (if any) has reported its end.
  virtual void Wait() = 0;
  virtual bool Searching() const = 0;
};

// An engine whose search and perft block the caller. ThreadedFacade owns one
// and runs those two on its worker thread; everything else is called as
// EngineCommands says, never while the worker runs.
class BlockingEngine : public EngineCommands {
 public:
  using InfoSink = EngineFacade::InfoSink;
  using PerftSink = EngineFacade::PerftSink;

  // Searches the current position; must return soon after `stop` turns true
  // (it may finish a first iteration first). budgetMs is the time for this
  // move, 0 when the go gave none; limits.nodes, when given, bounds the nodes
  // searched. Returns the best move, "" when there is no legal move. Runs on
  // the worker thread.
  virtual std::string SearchBlocking(const SearchLimits& limits, i64 budgetMs, std::atomic<bool>& stop,
                                     const InfoSink& info) = 0;
  // Counts perft from the current position as EngineFacade::Perft describes,
  // handing each finished root move to rootMove; must return soon after
  // `stop` turns true (within a few thousand nodes), then false. Leaves the
  // position as it was. Runs on the worker thread.
  virtual bool PerftBlocking(i64 depth, std::atomic<bool>& stop, const PerftSink& rootMove) = 0;
  virtual bool WhiteToMove() const = 0;
};

// Runs a BlockingEngine's search and perft on a worker thread. A go with
// movetime or a clock gets a time budget, and at the budget the stop flag is
// raised too, so an engine whose own clock checks are coarse still answers in
// time (a go without limits keeps the engine's own limits untouched). An
// infinite search holds its bestmove back until stop, as the protocol asks.
// The facade owns the engine and ends the worker before the engine goes, so
// no engine has to stop it itself.
// Its thread is not the game's SearchWorker: a protocol search reports
// through sinks while it runs and holds an infinite search's bestmove until
// stop, where the game's worker hands one answer to a caller polling once a
// frame.
class ThreadedFacade final : public EngineFacade {
 public:
  explicit ThreadedFacade(std::unique_ptr<BlockingEngine> engine);
  ~ThreadedFacade() override;

  ThreadedFacade(const ThreadedFacade&) = delete;
  ThreadedFacade& operator=(const ThreadedFacade&) = delete;

  std::string Name() const override { return engine_->Name(); }
  std::string Author() const override { return engine_->Author(); }
  std::vector<OptionSpec> Options() const override { return engine_->Options(); }
  std::string SetOption(const std::string& name, const std::string& value) override {
    return engine_->SetOption(name, value);
  }
  void NewGame() override { engine_->NewGame(); }
  std::string SetPosition(const std::string& fen, const std::vector<std::string>& moves) override {
    return engine_->SetPosition(fen, moves);
  }
  std::string Fen() const override { return engine_->Fen(); }
  std::string Board() const override { return engine_->Board(); }
  std::string Eval() override { return engine_->Eval(); }
  bool SetLevel(const EngineLevel& level) override { return engine_->SetLevel(level); }
  i64 BenchDepth() const override { return engine_->BenchDepth(); }
  i64 BenchSearch(const std::string& fen, i64 depth) override { return engine_->BenchSearch(fen, depth); }
  void SetDiagnostics(TextSink sink) override { engine_->SetDiagnostics(std::move(sink)); }

  void Go(const SearchLimits& limits, InfoSink info, BestSink best) override;
  void Perft(i64 depth, PerftSink rootMove, PerftDone done) override;
  void Stop() override;
  void Wait() override;
  bool Searching() const override;

 private:
  // Runs job on a fresh worker; the previous one has ended.
  void Start(std::function<void()> job);
  void Join();

  const std::unique_ptr<BlockingEngine> engine_;
  std::thread worker_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> searching_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool userStop_ = false;  // guarded by mutex_
};

// The facade of an engine: `Engine` built with `args`, behind a worker.
template <class Engine, class... Args>
std::unique_ptr<EngineFacade> MakeThreadedFacade(Args&&... args) {
  return std::make_unique<ThreadedFacade>(std::make_unique<Engine>(std::forward<Args>(args)...));
}

}  // namespace uci
