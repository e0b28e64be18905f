// Perft speed of the referee's generator: nodes per second.
#include <benchmark/benchmark.h>

#include <string>

#include "engines/zaz/zazchess/zaz.h"

namespace {

// Times a full perft walk from a given FEN and reports its node count and nodes per second. A FEN
// that SetupFen refuses ends the benchmark with its error before the timed loop.
void RunPerft(benchmark::State& state, const char* fen, zaz::i64 depth) {
  zaz::ZAZ z;
  std::string error;
  if (*fen != '\0' && !z.SetupFen(fen, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  zaz::i64 nodes = 0;
  for (auto _ : state) {
    nodes = z.Perft(depth);
    benchmark::DoNotOptimize(nodes);
  }
  state.counters["nodes"] = static_cast<double>(nodes);
  // The count repeats on each pass, so it is multiplied by the iterations; kIsRate then divides
  // the product by the elapsed time.
  state.counters["nps"] = benchmark::Counter(static_cast<double>(nodes) * static_cast<double>(state.iterations()),
                                             benchmark::Counter::kIsRate);
}

void BM_PerftStartDepth6(benchmark::State& state) { RunPerft(state, "", 6); }
void BM_PerftKiwipeteDepth5(benchmark::State& state) {
  RunPerft(state, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5);
}

BENCHMARK(BM_PerftStartDepth6)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PerftKiwipeteDepth5)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
