// Diagnostic output: one line per call.
#pragma once

#include <string>

namespace toolkit {

class Console {
 public:
  virtual ~Console() = default;
  virtual void print(const std::string& line) = 0;
};

}  // namespace toolkit
