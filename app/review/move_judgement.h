// Each move of a reviewed game judged by how much it lowered its side's
// chance of winning against the engine's best move there: the chance of
// the position before it (which the best move keeps) against the chance of
// the position after it, both from the review.
//
// Drops are counted on a 0..1 scale of the chance (half of WinningChance's
// -1..+1): 0.10 or more is an inaccuracy, 0.20 a mistake, 0.30 a blunder.
// The engine's own best move is never marked, whatever the drop.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/rules/analysed_position.h"
#include "app/rules/game.h"

namespace review {

inline constexpr double kInaccuracyDrop = 0.10;
inline constexpr double kMistakeDrop = 0.20;
inline constexpr double kBlunderDrop = 0.30;

enum class MoveMark { none, inaccuracy, mistake, blunder };

struct MoveJudgement {
  // Both positions have a chance (evaluated, or the game's end).
  bool known = false;
  // 0..1, never below 0: a move the engine did not foresee may gain.
  double drop = 0;
  MoveMark mark = MoveMark::none;
  // The engine's best move in SAN, for a marked move whose best is known.
  std::string better;
};

// The chance for White of position `ply` of the game: the review's
// evaluation, or for a position without a legal move the rules' end (a
// checkmate +1 or -1, a stalemate 0); nothing while it is not known.
std::optional<double> ChanceAt(const rules::Game& game, const std::vector<rules::AnalysedPosition>& analysis,
                               std::size_t ply);

// The mark of a drop, ignoring who played the move.
MoveMark MarkOf(double drop);

// One judgement a move of the game; `analysis` has one entry a position
// ([0] the start) and may be shorter.
std::vector<MoveJudgement> JudgeMoves(const rules::Game& game, const std::vector<rules::AnalysedPosition>& analysis);

// "?!", "?", "??"; "" for none.
const char* MarkGlyph(MoveMark mark);
// PGN's NAG for the mark: 6, 2, 4; 0 for none.
int MarkNag(MoveMark mark);

}  // namespace review
