// A reviewed game in numbers, per side: its marked moves and its accuracy.
//
// A move's accuracy is 100 % halved for every 0.15 of winning chance (on
// the 0..1 scale of the judgements) that it gave away:
//   accuracy = 100 * 0.5^(drop / 0.15),
// so an inaccuracy's drop scores at most 63 %, a mistake's 40 %, a
// blunder's 25 %; a side's accuracy is the mean over its judged moves.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/review/move_judgement.h"
#include "app/rules/game.h"

namespace review {

inline constexpr double kAccuracyHalfDrop = 0.15;

struct SideSummary {
  int inaccuracies = 0;
  int mistakes = 0;
  int blunders = 0;
  // Percent, 0..100; nothing before the side has a judged move.
  std::optional<double> accuracy;
};

struct ReviewSummary {
  SideSummary white, black;
};

// 100 for a drop of 0, down towards 0 for the largest.
double MoveAccuracy(double drop);

ReviewSummary Summarize(const rules::Game& game, const std::vector<MoveJudgement>& judgements);

// "White: 2 inaccuracies, 1 mistake, 0 blunders; accuracy 84 %".
std::string SummaryLine(const std::string& side, const SideSummary& summary);

}  // namespace review
