// A game adapter for tests: its diagnostics dropped, and its computing call
// waiting for the answer.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engines/gorvel/gorvel_engine.h"
#include "engines/tarvo/tarvo_engine.h"
#include "engines/zaz/zaz_engine.h"

template <typename Adapter>
std::unique_ptr<Adapter> QuietAdapter() {
  auto engine = std::make_unique<Adapter>();
  if constexpr (std::is_same_v<Adapter, ZazEngine>) engine->zaz.output = [](const std::string&) {};
  if constexpr (std::is_same_v<Adapter, TarvoEngine>) engine->Fru.console = [](std::string_view) {};
  if constexpr (std::is_same_v<Adapter, GorvelEngine>) engine->engine.SetLog([](const std::string&) {});
  engine->worker.quickWait = std::chrono::hours(1);
  return engine;
}
