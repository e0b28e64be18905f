/*
 * Turns the engine's latest iteration into two strings for display, a score seen from the other
 * side and a line in SAN. update replays the line on a copy of the position, stores the results
 * and reports whether either string differs.
 */
#include "app/thinking_line.h"

#include <cstdint>
#include <cstdlib>

#include "app/rules/move.h"
#include "app/rules/san.h"

std::string ThinkingLine::ScoreText(const ThinkingInfo& info) {
  // The engine's score is its own; the human's is the opposite.
  const std::int64_t yours = -info.score;
  if (info.mate) return yours > 0 ? "mate in " + std::to_string(yours) : "mated in " + std::to_string(-yours);
  const std::int64_t cp = std::abs(yours);
  // Built from the magnitude, so the sign survives when the whole part is 0: -5 gives "-0.05", 120
  // gives "+1.20".
  std::string text = (yours < 0 ? "-" : "+") + std::to_string(cp / 100) + ".";
  text += static_cast<char>('0' + cp % 100 / 10);
  text += static_cast<char>('0' + cp % 10);
  return text;
}

bool ThinkingLine::update(const std::optional<ThinkingInfo>& info, const rules::Position& position) {
  if (!info) return false;
  const std::string score = "depth " + std::to_string(info->depth) + "   " + ScoreText(*info);
  std::string line;
  rules::Position at = position;
  // At most eight half-moves; the first unreadable or illegal one ends the line but keeps those
  // before it.
  for (std::size_t i = 0; i < info->pv.size() && i < 8; ++i) {
    const auto move = rules::ParseCoordinates(info->pv[i]);
    if (!move || !at.IsLegal(*move)) break;
    // SAN is written from the position before the move, so this must precede After.
    line += (line.empty() ? "" : " ") + rules::ToSan(at, *move);
    at = at.After(*move);
  }
  const bool changed = score != score_ || line != line_;
  latest_ = info;
  score_ = score;
  line_ = line;
  return changed;
}

void ThinkingLine::clear() {
  latest_.reset();
  score_.clear();
  line_.clear();
}
