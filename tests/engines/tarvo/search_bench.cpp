// Engine 2's search over middlegame and endgame positions.
//   TarvoSearch4s/<n>: the game's limit of four seconds on one position;
//     nodes, nodes per second and the depth of the last finished iteration.
//   TarvoSearchDepth/<d>: all positions at a fixed depth per iteration.
#include <benchmark/benchmark.h>

#include <string>

#include "tests/engines/search_bench_positions.h"
#include "tests/engines/tarvo/tarvo_knowledge_util.h"

namespace {

using tarvo::i64;
using tarvo_test::QuietEngine;

void Prepare(QuietEngine& q, const std::string& fen) {
  q.Set(fen);
  q.engine.search_clear();
  tarvo::trans_clear(q.engine.trans);
  q.engine.material_clear();
  q.engine.pawn_clear();
}

void TarvoSearch4s(benchmark::State& state) {
  QuietEngine q;
  q.engine.eval_noise = true;
  const std::string fen = benchpositions::kPositions[static_cast<std::size_t>(state.range(0))];
  i64 nodes = 0, depth = 0;
  for (auto _ : state) {
    Prepare(q, fen);
    q.engine.search_input.time_is_limited = true;
    q.engine.search_input.time_limit_1 = 4.0;
    q.engine.search_input.time_limit_2 = 4.0;
    q.engine.search();
    nodes += q.engine.search_current.node_nb;
    depth = q.engine.search_best.depth;
  }
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["nps"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
  state.counters["depth"] = static_cast<double>(depth);
}
BENCHMARK(TarvoSearch4s)
    ->DenseRange(0, static_cast<i64>(benchpositions::kPositions.size()) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

void TarvoSearchDepth(benchmark::State& state) {
  QuietEngine q;
  i64 nodes = 0;
  for (auto _ : state) {
    for (const std::string& fen : benchpositions::kPositions) {
      Prepare(q, fen);
      q.engine.search_input.depth_is_limited = true;
      q.engine.search_input.depth_limit = state.range(0);
      q.engine.search();
      nodes += q.engine.search_current.node_nb;
    }
  }
  state.counters["nodes"] = static_cast<double>(nodes) / static_cast<double>(state.iterations());
  state.counters["nps"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(TarvoSearchDepth)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace
