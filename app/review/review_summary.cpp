/*
 * Adds up the judged moves of each side and words the result. Summarize counts marks and averages
 * MoveAccuracy per side, and SummaryLine prints one side's figures.
 */
#include "app/review/review_summary.h"

#include <cmath>

namespace review {

namespace {

std::string Count(int n, const char* one, const char* many) { return std::to_string(n) + ' ' + (n == 1 ? one : many); }

}  // namespace

double MoveAccuracy(double drop) { return 100.0 * std::pow(0.5, drop / kAccuracyHalfDrop); }

ReviewSummary Summarize(const rules::Game& game, const std::vector<MoveJudgement>& judgements) {
  ReviewSummary out;
  double sums[2] = {0, 0};
  int judged[2] = {0, 0};
  for (std::size_t ply = 0; ply < judgements.size() && ply < game.Plies(); ++ply) {
    const MoveJudgement& j = judgements[ply];
    // Left out of the mean as well, rather than counted as a perfect move.
    if (!j.known) continue;
    const int side = game.PositionAt(ply).WhiteToMove() ? 0 : 1;
    SideSummary& s = side == 0 ? out.white : out.black;
    s.inaccuracies += j.mark == MoveMark::inaccuracy;
    s.mistakes += j.mark == MoveMark::mistake;
    s.blunders += j.mark == MoveMark::blunder;
    // Accuracies are averaged, not drops: drops of 0 and 0.30 give 100 and 25, so 62.5, where
    // their mean drop would give 50.
    sums[side] += MoveAccuracy(j.drop);
    ++judged[side];
  }
  // Guards the division; a side without judged moves keeps no accuracy, and its line then ends
  // after the blunders.
  if (judged[0] > 0) out.white.accuracy = sums[0] / judged[0];
  if (judged[1] > 0) out.black.accuracy = sums[1] / judged[1];
  return out;
}

std::string SummaryLine(const std::string& side, const SideSummary& summary) {
  std::string s = side + ": " + Count(summary.inaccuracies, "inaccuracy", "inaccuracies") + ", " +
                  Count(summary.mistakes, "mistake", "mistakes") + ", " +
                  Count(summary.blunders, "blunder", "blunders");
  // std::lround rounds halves away from zero, so 62.5 is shown as 63.
  if (summary.accuracy) s += "; accuracy " + std::to_string(static_cast<int>(std::lround(*summary.accuracy))) + " %";
  return s;
}

}  // namespace review
