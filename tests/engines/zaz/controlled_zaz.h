// Shared set-up of the evaluation, search, library and engine-turn tests:
// a ZAZ whose clock, random numbers and console the test controls.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engines/zaz/zazchess/zaz.h"

namespace zazeval {

using zaz::i64;
using zaz::U;
using zaz::ZAZ;

// 0x88 square of a name such as "e4".
inline i64 Sq(const char* name) { return ZAZ::sqByAt(name); }

class ControlledZaz : public ::testing::Test {
 protected:
  void SetUp() override {
    ZAZ::depthLimit = 4;
    ZAZ::timeLimit = 4;
    ZAZ::rnd.source = [this](i64 range) { return randomValue % range; };
    z.clock = [this] { return Tick(); };
    z.output = [this](const std::string& line) { lines.push_back(line); };
  }
  void TearDown() override {
    ZAZ::rnd.source = nullptr;
    ZAZ::depthLimit = 4;
    ZAZ::timeLimit = 4;
  }

  // The clock stands still unless a test sets a step per reading.
  i64 Tick() {
    const i64 t = now;
    now += step;
    ++clockReads;
    return t;
  }

  void Fen(const std::string& fen) {
    std::string error;
    ASSERT_TRUE(z.SetupFen(fen, error)) << fen << ": " << error;
  }

  // The legal moves of the side to move as coordinates.
  std::vector<std::string> Legal() {
    std::vector<std::string> moves;
    for (const auto& entry : z.PerftDivide(1)) moves.push_back(entry.first);
    return moves;
  }

  ZAZ z;
  i64 now = 0;
  i64 step = 0;
  i64 clockReads = 0;
  i64 randomValue = 0;
  std::vector<std::string> lines;
};

}  // namespace zazeval
