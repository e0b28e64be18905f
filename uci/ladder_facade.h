// The ladder of levels in front of brelo_uci's engines. It adds the options
// Level, UCI_LimitStrength and UCI_Elo to the engine named on the command
// line (the "home" engine) and lets the chosen level's engine answer: a
// plain go then plays exactly as the game does at that level. Everything
// else goes to that engine. The options start at the home engine's Full
// level, so a session that never sets them talks to the home engine alone,
// as before.
#pragma once

#include <memory>
#include <string>

#include "engines/contracts/engine_facade.h"

namespace uci {

// `home` is the engine called `name` in the registry; returned unchanged
// when the ladder has no level of it.
std::unique_ptr<EngineFacade> WithLevels(const std::string& name, std::unique_ptr<EngineFacade> home);

}  // namespace uci
