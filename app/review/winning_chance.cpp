#include "app/review/winning_chance.h"

#include <cmath>

namespace review {

double WinningChance(const rules::Evaluation& eval) {
  if (eval.mate) return eval.value > 0 ? 1.0 : -1.0;
  return 2.0 / (1.0 + std::exp(-kChanceSlope * static_cast<double>(eval.value))) - 1.0;
}

}  // namespace review
