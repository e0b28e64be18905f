// The searching half of engine 3's UCI facade: a go command's limits put on
// the engine's search (the game's own limits stay as they are), the book
// when OwnBook is on, the search's progress as info lines, and the bench.
#pragma once

#include <atomic>
#include <string>

#include "engines/gorvel/chessopenings/zq_openings.h"
#include "engines/gorvel/gorvelchess/engine.h"
#include "engines/contracts/engine_facade.h"
#include "engines/contracts/engine_level.h"

namespace uci {

class GorvelUciSearch {
 public:
  static constexpr i64 kBenchDepth = 5;

  // `bookLine`: the game from the start position in the book's form
  // ("e2e4c7c5"), or null when the position came from a FEN.
  // Returns the best move with its promotion letter, "" when there is none.
  std::string Search(gorvel::Engine& engine, const std::string* bookLine, const SearchLimits& limits, i64 budgetMs,
                     std::atomic<bool>& stop, const EngineFacade::InfoSink& info);

  // A fixed-depth search of `fen` on an engine of its own, with the
  // generator freshly seeded: the same node count in every run. -1 for a
  // FEN the engine refuses.
  i64 BenchSearch(const std::string& fen, i64 depth);

  // One completed iteration in UCI units.
  static SearchInfo Progress(const gorvel::IterationReport& report);

  bool ownBook = false;
  // The level a search without limits plays at, as the game does.
  EngineLevel level;

 private:
  gorvel::zq_openings book_;
  std::unique_ptr<gorvel::Engine> bench_;
};

}  // namespace uci
