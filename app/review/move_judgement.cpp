/*
 * Compares the winning chance before and after each move and turns the loss into a mark. ChanceAt
 * supplies both chances, from the analysis or from the rules at a game's end; JudgeMoves takes the
 * mover's side of the difference and MarkOf grades it. Glyph and NAG are two spellings of the same
 * mark.
 */
#include "app/review/move_judgement.h"

#include <algorithm>

#include "app/review/winning_chance.h"
#include "app/rules/legal_moves.h"
#include "app/rules/san.h"

namespace review {

std::optional<double> ChanceAt(const rules::Game& game, const std::vector<rules::AnalysedPosition>& analysis,
                               std::size_t ply) {
  if (ply > game.Plies()) return std::nullopt;
  if (ply < analysis.size() && analysis[ply].eval) return WinningChance(*analysis[ply].eval);
  const rules::Position& position = game.PositionAt(ply);
  if (!rules::LegalMoves(position).empty()) return std::nullopt;
  if (!position.InCheck()) return 0.0;
  // The side to move is the one mated, so White to move means White has lost.
  return position.WhiteToMove() ? -1.0 : 1.0;
}

MoveMark MarkOf(double drop) {
  // Tested from the largest down: a drop of 0.25 fails the first test and stops at mistake.
  if (drop >= kBlunderDrop) return MoveMark::blunder;
  if (drop >= kMistakeDrop) return MoveMark::mistake;
  if (drop >= kInaccuracyDrop) return MoveMark::inaccuracy;
  return MoveMark::none;
}

std::vector<MoveJudgement> JudgeMoves(const rules::Game& game, const std::vector<rules::AnalysedPosition>& analysis) {
  std::vector<MoveJudgement> out(game.Plies());
  for (std::size_t ply = 0; ply < game.Plies(); ++ply) {
    const std::optional<double> before = ChanceAt(game, analysis, ply);
    const std::optional<double> after = ChanceAt(game, analysis, ply + 1);
    if (!before || !after) continue;
    MoveJudgement& j = out[ply];
    const rules::Position& position = game.PositionAt(ply);
    const double side = position.WhiteToMove() ? 1.0 : -1.0;
    j.known = true;
    // Chances are White's, so the sign is turned for Black. White going from 0.5 to 0.0 drops
    // 0.25, and so does Black going from -0.5 to 0.0.
    j.drop = std::max(0.0, side * (*before - *after) / 2.0);
    const std::optional<rules::Move>& best = ply < analysis.size() ? analysis[ply].best : std::nullopt;
    const rules::Move& played = game.Moves()[ply];
    // The drop stays as computed even when the best move clears the mark; AnnotatePgn relies on
    // that to recognise such moves.
    j.mark = best && *best == played ? MoveMark::none : MarkOf(j.drop);
    if (j.mark != MoveMark::none && best) j.better = rules::ToSan(position, *best);
  }
  return out;
}

const char* MarkGlyph(MoveMark mark) {
  switch (mark) {
    case MoveMark::inaccuracy:
      return "?!";
    case MoveMark::mistake:
      return "?";
    case MoveMark::blunder:
      return "??";
    case MoveMark::none:
      break;
  }
  return "";
}

int MarkNag(MoveMark mark) {
  switch (mark) {
    case MoveMark::inaccuracy:
      return 6;
    case MoveMark::mistake:
      return 2;
    case MoveMark::blunder:
      return 4;
    case MoveMark::none:
      break;
  }
  return 0;
}

}  // namespace review
