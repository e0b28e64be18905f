/*
 * Turns clock limits and option text into values an engine can use, and runs its blocking search
 * or perft on one worker thread. Go and Perft first stop and join the previous worker; Start then
 * clears both stop flags and launches the job. The engine is handed stop_, which either Stop or a
 * spent budget raises, while userStop_ records only that Stop was called, so an infinite search
 * can tell the two apart.
 */
#include "engines/contracts/engine_facade.h"

#include <algorithm>
#include <cctype>
#include <chrono>

namespace uci {

namespace {

std::string Lower(std::string s) {
  // tolower is undefined for negative values, so a char goes through unsigned char first.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

OptionSpec OwnBookOption() { return {"OwnBook", "check", "false", 0, 0, {}}; }

bool SameOptionName(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }

std::string ReadCheck(const std::string& option, const std::string& value, bool& checked) {
  const std::string v = Lower(value);
  // On an error `checked` keeps its old value.
  if (v != "true" && v != "false") return option + " takes true or false, not '" + value + "'";
  checked = v == "true";
  return "";
}

std::string SetOwnBook(const std::string& name, const std::string& value, bool& ownBook) {
  if (!SameOptionName(name, "OwnBook")) return "unknown option '" + name + "'";
  return ReadCheck("OwnBook", value, ownBook);
}

i64 TimeForMove(i64 remainingMs, i64 incMs, i64 movestogo) {
  const i64 remaining = std::clamp<i64>(remainingMs, 0, kMaxClockMs);
  const i64 inc = std::clamp<i64>(incMs, 0, kMaxClockMs);
  const i64 moves = movestogo > 0 ? movestogo : 30;
  const i64 share = remaining / moves + inc * 3 / 4;
  // With 60 ms left and movestogo 1 the share is 60, the reserve max(6, 30) = 30, so the move gets
  // 30 ms. With 60000 ms, a 1000 ms increment and no movestogo the share is 2000 + 750 = 2750,
  // well under the cap of 54000.
  const i64 reserve = std::max(remaining / 10, std::min<i64>(50, remaining / 2));
  return std::max<i64>(1, std::min(share, remaining - reserve));
}

ThreadedFacade::ThreadedFacade(std::unique_ptr<BlockingEngine> engine) : engine_(std::move(engine)) {}

// The worker uses the engine: it ends here, before engine_ goes.
ThreadedFacade::~ThreadedFacade() { Stop(); }

void ThreadedFacade::Go(const SearchLimits& limits, InfoSink info, BestSink best) {
  Stop();
  i64 budget = 0;
  // movetime wins over a clock and is used whole, without TimeForMove's reserve.
  if (limits.movetimeMs > 0) {
    budget = std::min(limits.movetimeMs, kMaxClockMs);
  } else if (!limits.infinite && limits.HasClock()) {
    const bool white = engine_->WhiteToMove();
    const i64 remaining = white ? limits.wtimeMs : limits.btimeMs;
    // Only the other side's clock given: this side plays without a budget.
    if (remaining >= 0) budget = TimeForMove(remaining, white ? limits.wincMs : limits.bincMs, limits.movestogo);
  }
  Start([this, limits, budget, info = std::move(info), best = std::move(best)] {
    bool done = false;
    std::thread deadline;
    if (budget > 0) {
      deadline = std::thread([this, budget, &done] {
        std::unique_lock<std::mutex> lock(mutex_);
        // wait_for returns false only when the budget ran out with neither flag set, so a finished
        // or stopped search ends this thread early.
        if (!wake_.wait_for(lock, std::chrono::milliseconds(budget), [&] { return done || userStop_; })) stop_ = true;
      });
    }
    const std::string move = engine_->SearchBlocking(limits, budget, stop_, info);
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Set under the mutex, so the deadline thread cannot miss the wake-up between testing `done`
      // and going to sleep.
      done = true;
      wake_.notify_all();
      // An infinite search answers only when told to stop.
      if (limits.infinite) wake_.wait(lock, [&] { return userStop_; });
    }
    // The deadline thread refers to `done` in this frame and may raise stop_, so it must end
    // before the job returns and another search can start.
    if (deadline.joinable()) deadline.join();
    best(move.empty() ? "0000" : move);
  });
}

void ThreadedFacade::Perft(i64 depth, PerftSink rootMove, PerftDone done) {
  Stop();
  Start([this, depth, rootMove = std::move(rootMove), done = std::move(done)] {
    const bool complete = engine_->PerftBlocking(depth, stop_, rootMove);
    done(!complete);
  });
}

void ThreadedFacade::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    userStop_ = true;
  }
  stop_ = true;
  wake_.notify_all();
  Join();
}

void ThreadedFacade::Wait() { Join(); }

bool ThreadedFacade::Searching() const { return searching_; }

void ThreadedFacade::Start(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    userStop_ = false;
  }
  stop_ = false;
  searching_ = true;
  // Assigning to a thread that is still joinable terminates the program, hence the Stop at the
  // head of Go and Perft.
  worker_ = std::thread([this, job = std::move(job)] {
    job();
    searching_ = false;
  });
}

void ThreadedFacade::Join() {
  // A sink runs on the worker, which cannot join itself; a call from there returns without
  // waiting.
  if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) worker_.join();
}

}  // namespace uci
