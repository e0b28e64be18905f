// The game's three engine adapters and their start-up: engine 1 is built at
// once, since the first frame draws its board; engines 2 and 3 (most of the
// start's work) are built on a thread beside the first frames, in that
// order, and whatever needs them first waits for them (await).
#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engines/contracts/engine_adapter.h"

class EngineSet {
 public:
  // The shipped engines: 1 ZAZ, 2 Tarvo, 3 Gorvel.
  EngineSet();
  // Any adapters (tests); `tarvo` and `gorvel` may be null.
  EngineSet(std::unique_ptr<RefereeAdapter> zaz, std::unique_ptr<EngineAdapter> tarvo,
            std::unique_ptr<EngineAdapter> gorvel);
  // Stops every search before the adapters go.
  ~EngineSet();
  EngineSet(const EngineSet&) = delete;
  EngineSet& operator=(const EngineSet&) = delete;

  std::unique_ptr<RefereeAdapter> zaz;
  std::unique_ptr<EngineAdapter> tarvo;
  std::unique_ptr<EngineAdapter> gorvel;

  // Waits until engines 2 and 3 are built (at once when they are).
  void await();
  // Engines 2 and 3 are still being built; await brings them.
  bool building() const { return building_.valid(); }
  // Engine 1, 2 or 3 is built, or will be by await.
  bool has(std::int64_t engine) const;
  // While they are being built: `catchUp` runs on engines 2 and 3 (with
  // their number) once await has them, so that they follow what the game
  // did meanwhile. A later call replaces it.
  void catchUpWhenBuilt(std::function<void(EngineAdapter&, std::int64_t)> catchUp);
  // The adapters that are built, engine 1 first.
  std::vector<EngineAdapter*> all() const;
  // The adapter of engine 1, 2 or 3; null for one that is not built.
  EngineAdapter* of(std::int64_t engine) const;
  // Ends every running search and drops its answer.
  void stopAll();
  // `listener` runs on an engine's search thread whenever an answer waits
  // for the next tick, also for the engines built later.
  void setAnswerListener(std::function<void()> listener);
  // `sink` gets every engine's diagnostic lines (from the search threads);
  // without one they are dropped. Set before the first search.
  void setDiagnostics(std::function<void(const std::string&)> sink);

 private:
  struct Built {
    std::unique_ptr<EngineAdapter> tarvo, gorvel;
  };
  std::future<Built> building_;  // valid until await took them
  std::function<void()> answerListener_;
  std::function<void(const std::string&)> diagnostics_;
  std::function<void(EngineAdapter&, std::int64_t)> catchUp_;
};
