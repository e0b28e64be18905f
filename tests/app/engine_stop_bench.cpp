// How long an engine button waits for the running search to stop: each
// shipped adapter searches a position out of its book with limits that would
// keep it busy for seconds, and the bench times Stop.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engines/gorvel/gorvel_engine.h"
#include "engines/tarvo/tarvo_engine.h"
#include "engines/zaz/zaz_engine.h"

namespace {

// 1.a3 a6 2.h3, Black (the engine) to move.
void Prepare(EngineAdapter& engine) {
  for (auto [from, to] : {std::pair{8, 16}, {48, 40}, {15, 23}}) engine.MakeMove(from, to);
}

template <typename Adapter>
void BM_StopMidSearch(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Adapter>();
    if constexpr (std::is_same_v<Adapter, ZazEngine>) {
      zaz::ZAZ::depthLimit = zaz::MAXPLY;
      engine->zaz.output = [](const std::string&) {};
    }
    if constexpr (std::is_same_v<Adapter, GorvelEngine>) {
      engine->SetLevel(EngineLevel{20, 0, 0});  // a search that runs on past the pause below
      engine->engine.SetLog([](const std::string&) {});
    }
    if constexpr (std::is_same_v<Adapter, TarvoEngine>) engine->Fru.console = [](std::string_view) {};
    engine->worker.quickWait = std::chrono::milliseconds(0);
    Prepare(*engine);
    for (int call = 0; call < 3; ++call) engine->Calculate(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    engine->Stop();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    state.PauseTiming();
    engine.reset();
    zaz::ZAZ::depthLimit = 4;
    state.ResumeTiming();
  }
}

BENCHMARK(BM_StopMidSearch<ZazEngine>)
    ->Name("StopMidSearch/zaz")
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StopMidSearch<TarvoEngine>)
    ->Name("StopMidSearch/tarvo")
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StopMidSearch<GorvelEngine>)
    ->Name("StopMidSearch/gorvel")
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
