// Engine 3 with the clock and the noise in the test's hands.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engines/gorvel/gorvelchess/engine.h"

namespace gorveltest {

class ControlledGorvel : public ::testing::Test {
 protected:
  ControlledGorvel() {
    e.searchMove.clock = [this] { return now += step; };
    e.rnd.source = [this](int range) { return noiseDraw % range; };
    e.SetLog([this](const std::string& line) { log.push_back(line); });
  }

  void Load(const std::string& fen) { ASSERT_EQ(e.board.FEN_To_Board(fen), "") << fen; }

  // The search's line played on the board, checked move by move and taken back.
  ::testing::AssertionResult LegalLine(const std::string& line) {
    std::vector<gorvel::Move> played;
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    for (std::size_t p = 0; p + 5 <= line.size(); p += 5) {
      const gorvel::Move m = e.board.FindMoveOnBoard(line.substr(p, 4));
      if (m.moveType == gorvel::NoMoveKind || !e.board.MakeMove(m)) {
        if (m.moveType != gorvel::NoMoveKind) e.board.UnMakeMove(m);
        result = ::testing::AssertionFailure() << line.substr(p, 4) << " is not legal in line '" << line << "'";
        break;
      }
      played.push_back(m);
    }
    for (auto it = played.rbegin(); it != played.rend(); ++it) e.board.UnMakeMove(*it);
    return result;
  }

  gorvel::Engine e;
  long long now = 0;
  long long step = 1;  // microseconds per clock reading
  int noiseDraw = 10;  // noise 0
  std::vector<std::string> log;
};

}  // namespace gorveltest
