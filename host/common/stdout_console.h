// Diagnostic lines go to the standard output, one per print.
#pragma once

#include <cstdio>
#include <string>

#include "toolkit/console.h"

class StdoutConsole : public toolkit::Console {
 public:
  void print(const std::string& line) override {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
};
