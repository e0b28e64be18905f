// What the panel says of the thinking engine: its latest depth and score,
// from the human's side, and the start of its line in SAN. Kept after the
// engine answers, cleared when the game changes under it.
#pragma once

#include <optional>
#include <string>

#include "app/rules/position.h"
#include "engines/contracts/search_progress.h"

class ThinkingLine {
 public:
  // Takes the engine's latest iteration, searched in `position`; false when
  // nothing shown changed.
  bool update(const std::optional<ThinkingInfo>& info, const rules::Position& position);
  void clear();

  // "depth 7   +0.85"; "" before the first iteration.
  const std::string& score() const { return score_; }
  // "e4 e5 Nf3", as far as its moves are legal in turn.
  const std::string& line() const { return line_; }

  // The iteration shown: its score is the engine's own, from its side.
  const std::optional<ThinkingInfo>& latest() const { return latest_; }

  // "+0.85", "-1.20", "mate in 3", "mated in 2": from the human's side.
  static std::string ScoreText(const ThinkingInfo& info);

 private:
  std::string score_, line_;
  std::optional<ThinkingInfo> latest_;
};
