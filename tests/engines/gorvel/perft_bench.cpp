// Engine 3's perft speed (nodes per second) and the cost of building its
// tables.
#include <benchmark/benchmark.h>

#include <memory>

#include "engines/gorvel/gorvelchess/perft.h"
#include "engines/gorvel/gorvelchess/engine.h"

namespace {

// Times perft from two positions and the building of a whole engine. RunPerft sets up the engine
// and position outside the timed loop, and a bad FEN skips the benchmark before that loop starts.
// Each pass counts the same tree, so the node count is overwritten, not summed, and the rate
// multiplies it by the number of passes.
void RunPerft(benchmark::State& state, const char* fen, int depth) {
  auto pb = std::make_unique<gorvel::Engine>();
  const std::string error = pb->board.FEN_To_Board(fen);
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::int64_t nodes = 0;
  for (auto _ : state) {
    nodes = gorvel::Perft(pb->board, depth);
    benchmark::DoNotOptimize(nodes);
  }
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["nps"] = benchmark::Counter(static_cast<double>(nodes) * static_cast<double>(state.iterations()),
                                             benchmark::Counter::kIsRate);
}

void BM_PerftStartDepth6(benchmark::State& state) { RunPerft(state, gorvel::kStartFen, 6); }
void BM_PerftKiwipeteDepth5(benchmark::State& state) {
  RunPerft(state, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5);
}

// Tables, board and generator of one engine object, up to the start position.
void BM_BuildTables(benchmark::State& state) {
  // The engine is also destroyed inside the loop, so the time includes freeing it.
  for (auto _ : state) {
    auto pb = std::make_unique<gorvel::Engine>();
    benchmark::DoNotOptimize(pb->board.allPieces);
  }
}

// The pass count is fixed at 3 because one pass at this depth is already long.
BENCHMARK(BM_PerftStartDepth6)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PerftKiwipeteDepth5)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BuildTables)->Unit(benchmark::kMillisecond);

}  // namespace
