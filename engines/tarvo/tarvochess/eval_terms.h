// Accumulators of the evaluation, and the record of its terms that the
// engine shows on request.
#pragma once

#include "tarvo_types.h"

namespace tarvo {

struct opening_t {
  i64 value = 0;
};

struct endgame_t {
  i64 value = 0;
};

// One term per colour (each from its own side's view) and phase.
struct eval_term_t {
  i64 opening[2] = {};
  i64 endgame[2] = {};
};

struct eval_terms_t {
  eval_term_t material;
  eval_term_t piece_square;
  eval_term_t pawns;
  eval_term_t mobility;
  eval_term_t king_safety;
  eval_term_t passed_pawns;
  eval_term_t patterns;
  i64 scale[2] = {16, 16};
  i64 phase = 0;
  i64 total = 0;  // White's view, before the random term
};

}  // namespace tarvo
