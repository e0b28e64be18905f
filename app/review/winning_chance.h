// The chance of winning for White that an evaluation stands for, from -1
// (Black wins) to +1 (White wins): a logistic curve of the centipawns,
//   chance = 2 / (1 + e^(-k * cp)) - 1,  k = 0.004 per centipawn,
// and exactly +1 or -1 for a mate. A mate and +9 look alike (+9 is 0.95),
// +0.3 looks small (0.06), and a pawn from equality is 0.20.
#pragma once

#include "app/rules/evaluation.h"

namespace review {

inline constexpr double kChanceSlope = 0.004;

double WinningChance(const rules::Evaluation& eval);

}  // namespace review
