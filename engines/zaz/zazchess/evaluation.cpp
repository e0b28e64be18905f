#include "engines/zaz/zazchess/zaz.h"

namespace zaz {

void ZAZ::prepare_PVTable() { posValue = {}; }

}  // namespace zaz
