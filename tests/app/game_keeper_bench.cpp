// What keeping the game costs the UI thread after each move: the game read
// back from the referee's record and written as the kept game's text (the
// write itself goes to the file thread).
#include <benchmark/benchmark.h>

#include "app/game_keeper.h"
#include "app/rules/legal_moves.h"
#include "engines/zaz/zaz_engine.h"
#include "tests/app/fake_platform.h"

namespace {

// A legal game of `plies` half-moves, the same on every run, promoting to
// queens only as the engines do.
std::vector<rules::Move> SomeGame(std::size_t plies) {
  rules::Game game;
  unsigned pick = 7;
  while (game.Plies() < plies) {
    std::vector<rules::Move> moves = rules::LegalMoves(game.Current());
    std::erase_if(moves, [](const rules::Move& m) { return m.promotion != 0 && m.promotion != 'q'; });
    if (moves.empty()) break;
    pick = pick * 1103515245u + 12345u;
    game.Play(moves[(pick >> 8) % moves.size()]);
  }
  return game.Moves();
}

void BM_KeepAfterAMove(benchmark::State& state) {
  PainterHelper game(std::make_unique<ZazEngine>(), nullptr, nullptr);
  const std::vector<rules::Move> moves = SomeGame(static_cast<std::size_t>(state.range(0)));
  if (!game.replay(moves, true, 1)) state.SkipWithError("the referee refused the game");
  FakeUserFiles files;
  FakeConsole console;
  GameKeeper keeper(files, console);
  for (auto _ : state) keeper.keep(game);
  state.counters["plies"] = static_cast<double>(game.chessGame.record().Plies());
}
BENCHMARK(BM_KeepAfterAMove)->Arg(40)->Arg(120)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
