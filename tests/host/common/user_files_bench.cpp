// What keeping the game costs: the whole safe write (written beside, flushed
// to the disk, renamed into place) on the file thread, against the call the
// UI thread makes after each move, which only queues it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "host/common/host_user_files.h"
#include "host/common/safe_files.h"

namespace {

namespace fs = std::filesystem;

// About a long game: 120 moves in coordinates and the header lines.
const std::string kGame = "brelo-chess kept game 1\ncolour white\nengine 2\nmoves" + std::string(120 * 5, 'e') + "\n";

fs::path benchFolder(const char* name) {
  const fs::path folder = fs::temp_directory_path() / name;
  fs::remove_all(folder);
  return folder;
}

void BM_ReplaceFile(benchmark::State& state) {
  const fs::path folder = benchFolder("brelo-bench-replace");
  for (auto _ : state) benchmark::DoNotOptimize(replaceFile(folder / "game.txt", kGame));
  fs::remove_all(folder);
}
BENCHMARK(BM_ReplaceFile)->Unit(benchmark::kMillisecond);

void BM_KeepGameOnTheUiThread(benchmark::State& state) {
  UiTaskQueue ui;
  UserFilePlaces places;
  places.stateFolder = benchFolder("brelo-bench-keep");
  places.documentsFolder = [] { return fs::path(); };
  auto files = std::make_unique<HostUserFiles>(ui, nullptr, places);
  for (auto _ : state) {
    // One move's call with the file thread idle, as in play.
    state.PauseTiming();
    files->finishWrites();
    state.ResumeTiming();
    files->keepGame(kGame, nullptr);
  }
  files.reset();  // the last write lands here, outside the timing
  fs::remove_all(places.stateFolder);
}
// Each round waits for a whole write outside the timing, so the rounds are few.
BENCHMARK(BM_KeepGameOnTheUiThread)->Unit(benchmark::kMicrosecond)->Iterations(500);

// The claim on the kept game that the UI thread makes once at start: the
// lock file opened and locked beside the game.
void BM_HoldKeptGameAtStart(benchmark::State& state) {
  UiTaskQueue ui;
  UserFilePlaces places;
  places.stateFolder = benchFolder("brelo-bench-hold");
  places.documentsFolder = [] { return fs::path(); };
  for (auto _ : state) {
    state.PauseTiming();
    auto files = std::make_unique<HostUserFiles>(ui, nullptr, places);
    state.ResumeTiming();
    benchmark::DoNotOptimize(files->holdKeptGame());
    state.PauseTiming();
    files.reset();
    state.ResumeTiming();
  }
  fs::remove_all(places.stateFolder);
}
BENCHMARK(BM_HoldKeptGameAtStart)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
