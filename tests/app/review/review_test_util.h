// Games and hand-made findings for the review's tests.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/rules/analysed_position.h"
#include "app/rules/game.h"

namespace review_test {

// Turns short text and bare scores into the games, moves, evaluations and position lists that the
// review's tests compare against.
inline rules::Game GameOf(const std::string& coordinates) {
  rules::Game game;
  std::istringstream in(coordinates);
  for (std::string token; in >> token;) {
    const std::optional<rules::Move> move = rules::ParseCoordinates(token);
    // EXPECT, as ASSERT cannot return from a function with a value. A bad token is reported, and
    // the next one is tried on the unchanged position.
    EXPECT_TRUE(move && game.Play(*move)) << token;
  }
  return game;
}

inline rules::Evaluation Cp(std::int64_t centipawns) { return {false, centipawns}; }
inline rules::Evaluation Mate(std::int64_t moves) { return {true, moves}; }

// Findings with evaluations only, one a position.
inline std::vector<rules::AnalysedPosition> Evals(const std::vector<std::optional<rules::Evaluation>>& evals) {
  std::vector<rules::AnalysedPosition> out;
  for (const auto& e : evals) out.push_back({e, std::nullopt});
  return out;
}

// The text must parse: the optional is dereferenced without a check.
inline rules::Move MoveOf(const char* coordinates) { return *rules::ParseCoordinates(coordinates); }

}  // namespace review_test
