#include "app/review/winning_chance.h"

#include <cmath>

namespace review {

double WinningChance(const rules::Evaluation& eval) {
  if (eval.mate) return eval.value > 0 ? 1.0 : -1.0;
  // 2 / (1 + e^-x) - 1 is tanh(x / 2), which keeps both sides alike.
  return std::tanh(kChanceSlope * static_cast<double>(eval.value) / 2.0);
}

}  // namespace review
