// Engine 1 behind the UCI front end.
#pragma once

#include <memory>

#include "engines/contracts/engine_facade.h"

namespace uci {

std::unique_ptr<EngineFacade> MakeZazFacade();

}  // namespace uci
