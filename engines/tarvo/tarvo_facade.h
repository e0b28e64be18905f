// Engine 2 behind the UCI front end.
#pragma once

#include <memory>

#include "uci/engine_facade.h"

namespace uci {

std::unique_ptr<EngineFacade> MakeTarvoFacade();

}  // namespace uci
