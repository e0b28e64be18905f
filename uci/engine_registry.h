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
  std::unique_ptr<EngineFacade> (*make)();
};

const std::vector<EngineEntry>& Engines();

// Null when the name is unknown; `error` then says so and lists the names.
std::unique_ptr<EngineFacade> MakeEngine(const std::string& name, std::string& error);

}  // namespace uci
