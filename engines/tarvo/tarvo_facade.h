// Engine 2 behind the UCI front end.
#pragma once

#include <memory>

#include "engines/contracts/engine_facade.h"

namespace uci {

std::unique_ptr<EngineFacade> MakeTarvoFacade();
// The same engine without the facade's worker: its search blocks the caller,
// for a caller that runs it on a thread of its own.
std::unique_ptr<BlockingEngine> MakeTarvoBlockingEngine();

}  // namespace uci
