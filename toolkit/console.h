// Diagnostic output: one line per call, from any thread (an engine's search
// prints from its own).
#pragma once

#include <string>

namespace toolkit {

class Console {
 public:
  virtual ~Console() = default;
  virtual void print(const std::string& line) = 0;
};

}  // namespace toolkit
