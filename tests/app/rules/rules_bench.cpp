// Speed of the rules where the game leans on them: legal moves (perft),
// and reading and writing the longest games the readers accept.
#include <benchmark/benchmark.h>

#include <string>

#include "app/rules/game.h"
#include "app/rules/kept_game.h"
#include "app/rules/legal_moves.h"
#include "app/rules/pgn_reader.h"
#include "app/rules/pgn_writer.h"
#include "tests/support/rules_perft.h"

namespace {

void BM_PerftStartDepth4(benchmark::State& state) {
  const rules::Position start;
  for (auto _ : state) benchmark::DoNotOptimize(test_support::RulesPerft(start, 4));
  state.SetItemsProcessed(state.iterations() * 197281);
}
BENCHMARK(BM_PerftStartDepth4)->Unit(benchmark::kMillisecond);

// kMaxPlies half-moves of knights going out and back: the longest game.
rules::Game LongestGame() {
  rules::Game g;
  const char* cycle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
  // The cycle can repeat because its four half-moves put both knights back: i = 4 plays g1f3
  // again, with White to move as at i = 0.
  for (std::size_t i = 0; i < rules::kMaxPlies; ++i) g.Play(*rules::ParseCoordinates(cycle[i % 4]));
  return g;
}

void BM_WritePgnOfTheLongestGame(benchmark::State& state) {
  const rules::Game g = LongestGame();
  for (auto _ : state) benchmark::DoNotOptimize(rules::WritePgn(g, {}));
}
BENCHMARK(BM_WritePgnOfTheLongestGame)->Unit(benchmark::kMillisecond);

void BM_ReadPgnOfTheLongestGame(benchmark::State& state) {
  const std::string text = rules::WritePgn(LongestGame(), {});
  for (auto _ : state) {
    rules::PgnGame read;
    benchmark::DoNotOptimize(rules::ReadPgn(text, read));
  }
}
BENCHMARK(BM_ReadPgnOfTheLongestGame)->Unit(benchmark::kMillisecond);

void BM_ReadKeptGameOfTheLongestGame(benchmark::State& state) {
  rules::KeptGame k;
  k.moves = LongestGame().Moves();
  const std::string text = rules::WriteKeptGame(k);
  for (auto _ : state) {
    rules::KeptGame read;
    benchmark::DoNotOptimize(rules::ReadKeptGame(text, read));
  }
}
BENCHMARK(BM_ReadKeptGameOfTheLongestGame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
