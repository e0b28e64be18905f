// Games from coordinate text, for the PGN and kept-game tests.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/rules/game.h"

namespace rules_test {

// Turns blank-separated coordinate moves into a played game and a game back into such text, so
// that tests can state and compare games as plain strings.
inline rules::Game GameOf(const std::string& coordinates, const rules::Position& start = rules::Position()) {
  rules::Game game(start);
  std::istringstream in(coordinates);
  for (std::string token; in >> token;) {
    const std::optional<rules::Move> move = rules::ParseCoordinates(token);
    // EXPECT lets the loop go on, so a failing token is named and later ones are still tried.
    EXPECT_TRUE(move && game.Play(*move)) << token;
  }
  return game;
}

inline std::string CoordinatesOf(const rules::Game& game) {
  std::string s;
  for (const rules::Move& m : game.Moves()) s += (s.empty() ? "" : " ") + rules::ToCoordinates(m);
  return s;
}

}  // namespace rules_test
