/*
 * Translates a review to PGN annotations and back. Writing judges the moves again and stores
 * evaluations, NAGs and short notes; reading takes evaluations and notes and leaves the NAGs
 * aside, since marks can be judged anew from the rest. The note words are shared by both
 * directions, so changing one stops notes saved earlier from being recognised.
 */
#include "app/review/review_annotations.h"

#include <string>
#include <string_view>

#include "app/review/move_judgement.h"
#include "app/rules/move_reader.h"
#include "app/rules/san.h"

namespace review {

namespace {

constexpr std::string_view kBetter = "Better: ";
constexpr std::string_view kBestMove = "Best move";
constexpr std::string_view kHint = "Hint: ";

// The move a "Better: SAN" (or `word` and SAN) in a comment's text names, if legal here.
std::optional<rules::Move> NamedMove(const rules::Position& position, const std::string& note,
                                     std::string_view word = kBetter) {
  // In "Better: Nf3 Hint: d4" the word is found at 0, the move starts at 8 and ends at the space
  // at 11, giving "Nf3". With kHint the move starts at 18 and runs to the end of the text.
  const std::size_t at = note.find(word);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t start = at + word.size();
  const std::size_t end = note.find_first_of(" }", start);
  const std::string san = note.substr(start, end == std::string::npos ? std::string::npos : end - start);
  rules::Move move;
  if (!rules::ReadMove(position, san, move, rules::MoveSyntax::san).empty()) return std::nullopt;
  return move;
}

}  // namespace

void AnnotatePgn(const rules::Game& game, const std::vector<rules::AnalysedPosition>& analysis, rules::PgnTags& tags) {
  // Leaves before the clearing below, so tags filled earlier keep their contents.
  if (analysis.empty()) return;
  tags.evals.clear();
  for (std::size_t ply = 0; ply <= game.Plies(); ++ply)
    tags.evals.push_back(ply < analysis.size() ? analysis[ply].eval : std::nullopt);
  const std::vector<MoveJudgement> judged = JudgeMoves(game, analysis);
  tags.nags.assign(game.Plies(), 0);
  // Evaluations go one to a position, NAGs and notes one to a move. Notes already in tags are
  // replaced here.
  tags.notes.assign(game.Plies(), "");
  for (std::size_t ply = 0; ply < game.Plies(); ++ply) {
    const MoveJudgement& j = judged[ply];
    tags.nags[ply] = MarkNag(j.mark);
    if (!j.better.empty()) {
      // Without a note on the engine's own move, a file read back would mark it for its drop
      // alone.
      tags.notes[ply] = std::string(kBetter) + j.better;
    } else if (j.known && j.mark == MoveMark::none && MarkOf(j.drop) != MoveMark::none) {
      tags.notes[ply] = std::string(kBestMove);
    }
  }
}

std::vector<rules::AnalysedPosition> AnalysisFromPgn(const rules::PgnGame& pgn) {
  const rules::Game& game = pgn.game;
  std::vector<rules::AnalysedPosition> out(game.Plies() + 1);
  bool any = false;
  for (std::size_t ply = 0; ply <= game.Plies(); ++ply) {
    if (ply < pgn.evals.size() && pgn.evals[ply]) {
      out[ply].eval = pgn.evals[ply];
      any = true;
    }
    // The last position has no move played from it, so no note belongs to it.
    if (ply == game.Plies() || ply >= pgn.notes.size()) continue;
    const rules::Position& position = game.PositionAt(ply);
    if (pgn.notes[ply].find(kBestMove) != std::string::npos)
      out[ply].best = game.Moves()[ply];
    else
      out[ply].best = NamedMove(position, pgn.notes[ply]);
  }
  // Best moves named without a single evaluation do not make a review.
  if (!any) return {};
  return out;
}

std::vector<std::optional<rules::Move>> HintsFromPgn(const rules::PgnGame& pgn) {
  std::vector<std::optional<rules::Move>> out;
  for (std::size_t ply = 0; ply < pgn.game.Plies() && ply < pgn.notes.size(); ++ply) {
    if (std::optional<rules::Move> hint = NamedMove(pgn.game.PositionAt(ply), pgn.notes[ply], kHint)) {
      // Growing only at a hint leaves the gaps empty: hints at plies 0 and 4 give five entries, 1
      // to 3 without a move.
      out.resize(ply + 1);
      out[ply] = hint;
    }
  }
  return out;
}

}  // namespace review
