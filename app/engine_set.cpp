/*
 * Builds the engine adapters and hands them out, with engines 2 and 3 arriving through a future.
 * The builder thread fills only its own Built; await moves the result into the members on the
 * caller's thread, then gives the new adapters the listener, the diagnostics sink and any pending
 * catch-up. Until then all and of skip them, while has already counts them.
 */
#include "app/engine_set.h"

#include "engines/gorvel/gorvel_engine.h"
#include "engines/tarvo/tarvo_engine.h"
#include "engines/zaz/zaz_engine.h"

// Engine 1, then 2, then 3.
EngineSet::EngineSet() : zaz(std::make_unique<ZazEngine>()) {
  building_ = std::async(std::launch::async, [] {
    Built built;
    built.tarvo = std::make_unique<TarvoEngine>();
    built.gorvel = std::make_unique<GorvelEngine>();
    return built;
  });
}

EngineSet::EngineSet(std::unique_ptr<RefereeAdapter> zaz, std::unique_ptr<EngineAdapter> tarvo,
                     std::unique_ptr<EngineAdapter> gorvel)
    : zaz(std::move(zaz)), tarvo(std::move(tarvo)), gorvel(std::move(gorvel)) {}

EngineSet::~EngineSet() {
  // Dropped before await, which would otherwise run it on the new adapters during destruction.
  catchUp_ = nullptr;
  await();
  stopAll();
}

void EngineSet::await() {
  if (!building_.valid()) return;
  // get leaves the future invalid, so building() is false from here on and a second await returns
  // at once.
  Built built = building_.get();
  tarvo = std::move(built.tarvo);
  gorvel = std::move(built.gorvel);
  for (EngineAdapter* adapter : {tarvo.get(), gorvel.get()}) {
    adapter->answerReady = answerListener_;
    adapter->diagnostics = diagnostics_;
  }
  if (catchUp_) {
    catchUp_(*tarvo, 2);
    catchUp_(*gorvel, 3);
    catchUp_ = nullptr;
  }
}

bool EngineSet::has(std::int64_t engine) const {
  return of(engine) != nullptr || (building() && (engine == 2 || engine == 3));
}

void EngineSet::catchUpWhenBuilt(std::function<void(EngineAdapter&, std::int64_t)> catchUp) {
  if (building()) catchUp_ = std::move(catchUp);
}

std::vector<EngineAdapter*> EngineSet::all() const {
  std::vector<EngineAdapter*> built;
  // The cast gives the braced list a single element type, since `zaz` holds a RefereeAdapter and
  // the others an EngineAdapter.
  for (EngineAdapter* adapter : {static_cast<EngineAdapter*>(zaz.get()), tarvo.get(), gorvel.get()})
    if (adapter != nullptr) built.push_back(adapter);
  return built;
}

EngineAdapter* EngineSet::of(std::int64_t engine) const {
  return engine == 1 ? zaz.get() : engine == 2 ? tarvo.get() : engine == 3 ? gorvel.get() : nullptr;
}

void EngineSet::stopAll() {
  for (EngineAdapter* adapter : all()) adapter->Stop();
}

void EngineSet::setAnswerListener(std::function<void()> listener) {
  answerListener_ = std::move(listener);
  for (EngineAdapter* adapter : all()) adapter->answerReady = answerListener_;
}

void EngineSet::setDiagnostics(std::function<void(const std::string&)> sink) {
  diagnostics_ = std::move(sink);
  for (EngineAdapter* adapter : all()) adapter->diagnostics = diagnostics_;
}
