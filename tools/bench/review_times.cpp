// The review's time for a game of a given length, read by review_speed.py.
// The game is played here the same way on every run: Tarvo at depth 3 for
// both sides, with one move in four a random legal one, so that it holds
// the mistakes and lopsided positions of a real game; a game that ends
// early is played again with the next seed.
//
// Usage: review_times PLIES [SEED [DEPTH]]   prints the moves, one "position" line a
// position reviewed (its time in ms) and a "review" line with the total.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "app/review/review_runner.h"
#include "app/rules/legal_moves.h"
#include "engines/tarvo/tarvo_facade.h"

namespace {

using Clock = std::chrono::steady_clock;

rules::Game PlayedGame(std::size_t plies, unsigned seed) {
  auto engine = uci::MakeTarvoBlockingEngine();
  engine->SetOption("Evaluation Noise", "false");
  for (;; ++seed) {
    rules::Game game;
    std::vector<std::string> moves;
    unsigned pick = seed;
    while (game.Plies() < plies) {
      const std::vector<rules::Move> legal = rules::LegalMoves(game.Current());
      if (legal.empty()) break;
      pick = pick * 1103515245u + 12345u;
      std::optional<rules::Move> move;
      if ((pick >> 16) % 4 == 0) {
        move = legal[(pick >> 8) % legal.size()];
      } else {
        engine->SetPosition("", moves);
        std::atomic<bool> stop{false};
        uci::SearchLimits limits;
        limits.depth = 3;
        move = rules::ParseCoordinates(engine->SearchBlocking(limits, 0, stop, [](const uci::SearchInfo&) {}));
      }
      if (!move || !game.Play(*move)) break;
      moves.push_back(rules::ToCoordinates(*move));
    }
    if (game.Plies() == plies) return game;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: review_times PLIES [SEED [DEPTH]]\n");
    return 2;
  }
  const std::size_t plies = std::strtoul(argv[1], nullptr, 10);
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1;
  const rules::Game game = PlayedGame(plies, seed);
  std::string text;
  for (const rules::Move& m : game.Moves()) text += " " + rules::ToCoordinates(m);
  std::printf("moves%s\n", text.c_str());

  review::ReviewRunner runner(argc > 3 ? std::strtoll(argv[3], nullptr, 10) : review::ReviewRunner::kDepth);
  std::mutex mutex;
  std::condition_variable told;
  std::size_t seen = 0;
  const Clock::time_point start = Clock::now();
  Clock::time_point last = start;
  runner.Start(game, {}, [&](std::size_t, std::size_t) {
    std::lock_guard<std::mutex> lock(mutex);
    const Clock::time_point now = Clock::now();
    std::printf("position %zu %.1f\n", seen++, std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
    told.notify_all();
  });
  {
    std::unique_lock<std::mutex> lock(mutex);
    told.wait(lock, [&] { return runner.state().finished; });
  }
  const double total = std::chrono::duration<double>(Clock::now() - start).count();
  // The last position's line is printed before the total.
  runner.Stop();
  std::printf("review plies %zu positions %zu depth %lld seconds %.2f\n", game.Plies(), runner.state().total,
              static_cast<long long>(runner.depth()), total);
  return 0;
}
