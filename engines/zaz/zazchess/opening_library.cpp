#include "engines/zaz/zazchess/zaz.h"

namespace zaz {

// Placeholder until the library lands: no position is in it.
std::string ZAZ::FindOpeningMove() {
  bookFound = false;
  return "";
}

}  // namespace zaz
