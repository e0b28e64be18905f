// A review kept in a PGN file: each position's evaluation as {[%eval 0.35]}
// (the start's in a comment before the first move), each marked move's NAG
// ($6, $2, $4) and, beside it, the engine's move in a comment:
// {Better: Nf3}, or {Best move} for the engine's own move where the
// evaluations alone would mark it. Read back, the same marks follow from
// the file without a search.
#pragma once

#include <optional>
#include <vector>

#include "app/rules/analysed_position.h"
#include "app/rules/game.h"
#include "app/rules/pgn_reader.h"
#include "app/rules/pgn_writer.h"

namespace review {

// Fills the review's part of `tags`; nothing when `analysis` is empty.
void AnnotatePgn(const rules::Game& game, const std::vector<rules::AnalysedPosition>& analysis, rules::PgnTags& tags);

// The review a file's annotations hold: one entry a position, the
// evaluations its [%eval] comments give and the best moves its comments
// name; empty when it has no evaluation at all.
std::vector<rules::AnalysedPosition> AnalysisFromPgn(const rules::PgnGame& pgn);

// The hints a file's {Hint: Nf3} comments name, one entry a position up to
// the last with a hint (a hint is written on the move it was asked before);
// a name that is not a legal move there is no hint.
std::vector<std::optional<rules::Move>> HintsFromPgn(const rules::PgnGame& pgn);

}  // namespace review
