// What a review found of one position of a game: the engine's evaluation
// and its best move there, each missing where it was not found (a
// position not reviewed yet, a game's end, a file that names no best move).
#pragma once

#include <optional>

#include "app/rules/evaluation.h"
#include "app/rules/move.h"

namespace rules {

struct AnalysedPosition {
  std::optional<Evaluation> eval;
  std::optional<Move> best;

  friend bool operator==(const AnalysedPosition&, const AnalysedPosition&) = default;
};

}  // namespace rules
