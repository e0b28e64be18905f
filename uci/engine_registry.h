// The engines the UCI front end can drive, by command-line name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engines/contracts/engine_facade.h"

namespace uci {

struct EngineEntry {
  std::string name;
  std::string description;
  // Null while the engine is not built yet.
  std::unique_ptr<EngineFacade> (*make)();
};

const std::vector<EngineEntry>& Engines();

// Null when the name is unknown or its engine is not built yet; `error`
// then says which.
std::unique_ptr<EngineFacade> MakeEngine(const std::string& name, std::string& error);

}  // namespace uci
