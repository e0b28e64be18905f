// Engine 3 at the game's depth 3 over middlegame and endgame positions, and
// the cost of building the engine.
//   GorvelSearch/<n>: one position per run; nodes and nodes per second.
//   GorvelSearchSuite: all positions per iteration; nodes, nodes per second,
//   and the median and maximum time of one move in milliseconds.
//   GorvelConstruction: tables, board, self-test.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engines/gorvel/gorvelchess/engine.h"
#include "tests/engines/search_bench_positions.h"

namespace {

using benchpositions::kPositions;

std::unique_ptr<gorvel::Engine> Prepare() {
  auto e = std::make_unique<gorvel::Engine>();
  e->SetLog([](const std::string&) {});
  e->rnd.source = [](int) { return 10; };  // no noise
  e->searchMove.maxDepth = e->searchMove.maxQDepth = 3;
  // A limit no depth-3 search reaches.
  e->searchMove.thinkSeconds = e->searchMove.maxThinkSeconds = 1'000'000;
  return e;
}

long long SearchOnce(gorvel::Engine& e, const std::string& fen) {
  if (const std::string error = e.board.FEN_To_Board(fen); !error.empty()) {
    std::fprintf(stderr, "%s: %s\n", fen.c_str(), error.c_str());
    std::abort();
  }
  e.searchMove.ClearHistory();
  e.searchMove.FindBestMove();
  benchmark::DoNotOptimize(e.searchMove.results.pvText);
  return e.searchMove.nodes + e.searchMove.qNodes;
}

void GorvelSearch(benchmark::State& state) {
  auto e = Prepare();
  const std::string& fen = kPositions[static_cast<std::size_t>(state.range(0))];
  long long nodes = 0;
  for (auto _ : state) nodes += SearchOnce(*e, fen);
  state.counters["nodes"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kAvgIterations);
  state.counters["nps"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(GorvelSearch)->DenseRange(0, static_cast<int>(kPositions.size()) - 1)->Unit(benchmark::kMillisecond);

void GorvelSearchSuite(benchmark::State& state) {
  auto e = Prepare();
  std::vector<double> times;
  long long nodes = 0;
  for (auto _ : state) {
    for (const std::string& fen : kPositions) {
      const auto start = std::chrono::steady_clock::now();
      nodes += SearchOnce(*e, fen);
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  }
  std::sort(times.begin(), times.end());
  state.counters["nodes"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kAvgIterations);
  state.counters["nps"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
  state.counters["median_ms"] = times[times.size() / 2];
  state.counters["max_ms"] = times.back();
}
BENCHMARK(GorvelSearchSuite)->Unit(benchmark::kMillisecond);

void GorvelConstruction(benchmark::State& state) {
  for (auto _ : state) {
    auto e = std::make_unique<gorvel::Engine>();
    benchmark::DoNotOptimize(e.get());
  }
}
BENCHMARK(GorvelConstruction)->Unit(benchmark::kMillisecond);

}  // namespace
