// After the host points the standard handles at a console, the C++ streams
// start over on them.
#pragma once

#include <iostream>

inline void resyncOutputStreams() {
  std::cout.clear();
  std::cerr.clear();
  std::cout.flush();
  std::cerr.flush();
}
