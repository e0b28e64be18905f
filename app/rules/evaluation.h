// An engine's judgement of a position, from White's side, and its text in
// a PGN comment's [%eval] command: "0.35" (pawns, two decimals), "-1.20",
// "#3" (White mates in 3), "#-3" (Black mates in 3).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rules {

struct Evaluation {
  bool mate = false;
  // Centipawns, or moves to mate (never 0): positive is good for White.
  std::int64_t value = 0;

  friend bool operator==(const Evaluation&, const Evaluation&) = default;
};

std::string EvalText(const Evaluation& eval);

// Reads "0.35", "-1.2", "+3", "#3", "#-3" (and "0.35,12", where a depth
// follows); nothing for any other text, or for a score beyond any engine's
// (a thousand pawns, a mate in more than a thousand moves).
std::optional<Evaluation> ReadEvalText(std::string_view text);

}  // namespace rules
