// Accumulators of the evaluation, and the record of its terms that the
// engine shows on request.
#pragma once

#include <cstdint>

namespace tarvo {

struct opening_t {
  std::int64_t value = 0;
};

struct endgame_t {
  std::int64_t value = 0;
};

// One term per colour (each from its own side's view) and phase.
struct eval_term_t {
  std::int64_t opening[2] = {};
  std::int64_t endgame[2] = {};
};

struct eval_terms_t {
  eval_term_t material;
  eval_term_t piece_square;
  eval_term_t pawns;
  eval_term_t mobility;
  eval_term_t king_safety;
  eval_term_t passed_pawns;
  eval_term_t patterns;
  std::int64_t scale[2] = {16, 16};
  std::int64_t phase = 0;
  std::int64_t total = 0;  // White's view, before the random term
};

}  // namespace tarvo
