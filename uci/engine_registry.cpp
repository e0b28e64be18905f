#include "uci/engine_registry.h"

#include "engines/gorvel/gorvel_facade.h"
#include "engines/tarvo/tarvo_facade.h"
#include "engines/zaz/zaz_facade.h"

namespace uci {

// One line per engine; its facade library joins the build through
// BRELO_UCI_FACADES in the engine's own CMakeLists.txt.
const std::vector<EngineEntry>& Engines() {
  static const std::vector<EngineEntry> engines = {
      {"zaz", "engine 1", MakeZazFacade},
      {"tarvo", "engine 2", MakeTarvoFacade},
      {"gorvel", "engine 3", MakeGorvelFacade},
  };
  return engines;
}

std::unique_ptr<EngineFacade> MakeEngine(const std::string& name, std::string& error) {
  for (const EngineEntry& e : Engines())
    if (e.name == name) return e.make();
  std::string known;
  for (const EngineEntry& e : Engines()) known += (known.empty() ? "" : ", ") + e.name;
  error = "unknown engine '" + name + "' (known: " + known + ")";
  return nullptr;
}

}  // namespace uci
