// Depth-4 searches of ZAZ over middlegame and endgame positions.
//   ZazSearch/<n>: one position per run; nodes and nodes per second.
//   ZazSearchSuite: all positions per iteration; nodes, nodes per second,
//   and the median and maximum time of one move in milliseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engines/zaz/zazchess/zaz.h"
#include "tests/engines/search_bench_positions.h"

namespace {

using benchpositions::kPositions;
using zaz::i64;
using zaz::ZAZ;

// A depth-4 search that the clock never cuts short; returns its nodes.
i64 SearchOnce(ZAZ& z, const std::string& fen) {
  std::string error;
  if (!z.SetupFen(fen, error)) {
    std::fprintf(stderr, "%s: %s\n", fen.c_str(), error.c_str());
    std::abort();
  }
  benchmark::DoNotOptimize(z.FindMove());
  return z.nodeCount;
}

void Prepare(ZAZ& z) {
  ZAZ::depthLimit = 4;
  ZAZ::timeLimit = 1'000'000;
  ZAZ::rnd.source = [](i64) { return i64{0}; };
  z.output = [](const std::string&) {};
}

void ZazSearch(benchmark::State& state) {
  ZAZ z;
  Prepare(z);
  const std::string& fen = kPositions[static_cast<std::size_t>(state.range(0))];
  i64 nodes = 0;
  for (auto _ : state) nodes += SearchOnce(z, fen);
  state.counters["nodes"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kAvgIterations);
  state.counters["nps"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(ZazSearch)->DenseRange(0, static_cast<int>(kPositions.size()) - 1)->Unit(benchmark::kMillisecond);

void ZazSearchSuite(benchmark::State& state) {
  ZAZ z;
  Prepare(z);
  std::vector<double> times;
  i64 nodes = 0;
  for (auto _ : state) {
    for (const std::string& fen : kPositions) {
      const auto start = std::chrono::steady_clock::now();
      nodes += SearchOnce(z, fen);
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  }
  std::sort(times.begin(), times.end());
  state.counters["nodes"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kAvgIterations);
  state.counters["nps"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
  state.counters["median_ms"] = times[times.size() / 2];
  state.counters["max_ms"] = times.back();
}
BENCHMARK(ZazSearchSuite)->Unit(benchmark::kMillisecond);

}  // namespace
