#include "engines/zaz/zazchess/zaz.h"

namespace zaz {

// Placeholder until the search lands: a search that finds nothing.
std::string ZAZ::FindMove() { return ""; }

}  // namespace zaz
