// Perft over the game's rules: the number of move sequences of `depth`
// half-moves from a position, which published counts pin exactly.
#pragma once

#include <cstdint>
#include <vector>

#include "app/rules/legal_moves.h"

namespace test_support {

inline std::int64_t RulesPerft(const rules::Position& p, int depth) {
  if (depth <= 0) return 1;
  const std::vector<rules::Move> moves = rules::LegalMoves(p);
  if (depth == 1) return static_cast<std::int64_t>(moves.size());
  std::int64_t n = 0;
  for (const rules::Move& m : moves) n += RulesPerft(p.After(m), depth - 1);
  return n;
}

}  // namespace test_support
