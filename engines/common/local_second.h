// The second of the local time, with which every engine varies its random
// generator when it is built, so that games differ from run to run.
#pragma once

#include <ctime>

namespace chess {

// 0..59; a leap second reads as 60 and counts as 0.
inline int LocalSecond() {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  return local != nullptr ? local->tm_sec % 60 : 0;
}

}  // namespace chess
