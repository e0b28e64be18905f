/*
 * Writes a game as PGN text: a block of tags, a blank line, then the moves. WritePgn first
 * collects move text, annotations and the result as a list of words and only then wraps that list
 * into lines, so a break never falls inside a word, a whole comment included. The per-move lists
 * in the tags are looked up by half-move index and may be shorter than the game. The shorter
 * overload lets the rules judge the result and passes it to the longer one.
 */
#include "app/rules/pgn_writer.h"

#include <algorithm>

#include <cstdio>
#include <utility>
#include <vector>

#include "app/rules/game_end.h"
#include "app/rules/san.h"

namespace rules {

namespace {

constexpr std::size_t kLineLength = 79;

std::string TagValue(const std::string& value) {
  std::string s;
  for (const char c : value) {
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there,
    // count as below 0x20 and be dropped.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) continue;
    if (c == '\\' || c == '"') s += '\\';
    s += c;
  }
  return s;
}

// A comment's text: '}' would end it early, and control characters have no
// place in one.
std::string CommentText(const std::string& text) {
  std::string s;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f || c == '}') continue;
    s += c;
  }
  return s;
}

}  // namespace

std::string PgnDate(int year, int month, int day) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d.%02d.%02d", year, month, day);
  return text;
}

// Whole seconds, rounded down: 293999 ms is 293 s and gives 0:04:53. A negative time counts as
// zero.
std::string ClockComment(std::int64_t ms) {
  const std::int64_t seconds = std::max<std::int64_t>(0, ms) / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return text;
}

std::string WritePgn(const Game& game, const PgnTags& tags) { return WritePgn(game, tags, ResultToken(EndOf(game))); }

std::string WritePgn(const Game& game, const PgnTags& tags, const std::string& result) {
  const std::pair<const char*, const std::string*> roster[] = {
      {"Event", &tags.event}, {"Site", &tags.site},   {"Date", &tags.date}, {"Round", &tags.round},
      {"White", &tags.white}, {"Black", &tags.black}, {"Result", &result},
  };
  std::string text;
  for (const auto& [name, value] : roster) text += std::string("[") + name + " \"" + TagValue(*value) + "\"]\n";
  // A game from a set-up position says where it starts.
  if (const std::string start = game.Start().Fen(); start != Position().Fen())
    text += "[SetUp \"1\"]\n[FEN \"" + start + "\"]\n";
  if (!tags.termination.empty()) text += "[Termination \"" + TagValue(tags.termination) + "\"]\n";
  if (!tags.timeControl.empty()) text += "[TimeControl \"" + TagValue(tags.timeControl) + "\"]\n";
  text += '\n';

  // A move number stays on the line of its move.
  std::vector<std::string> words;
  const auto eval = [&tags, &words](std::size_t position) {
    if (position < tags.evals.size() && tags.evals[position])
      words.push_back("{[%eval " + EvalText(*tags.evals[position]) + "]}");
  };
  eval(0);
  for (std::size_t ply = 0; ply < game.Plies(); ++ply) {
    // The position before the move: it gives the side that moves and the board its SAN is read
    // from.
    const Position& p = game.PositionAt(ply);
    std::string san = ToSan(p, game.Moves()[ply]);
    // Black's move carries a number only when it opens the game, as in "12... Qe7".
    if (p.WhiteToMove())
      words.push_back(std::to_string(p.FullMoveNumber()) + ". " + san);
    else if (ply == 0)
      words.push_back(std::to_string(p.FullMoveNumber()) + "... " + san);
    else
      words.push_back(std::move(san));
    if (ply < tags.nags.size() && tags.nags[ply] > 0) words.push_back("$" + std::to_string(tags.nags[ply]));
    eval(ply + 1);
    // Tested after filtering, so a note made up only of '}' leaves no empty "{}" behind.
    if (ply < tags.notes.size() && !CommentText(tags.notes[ply]).empty())
      words.push_back("{" + CommentText(tags.notes[ply]) + "}");
    if (ply < tags.hints.size() && !CommentText(tags.hints[ply]).empty())
      words.push_back("{Hint: " + CommentText(tags.hints[ply]) + "}");
    if (ply < tags.clocks.size() && tags.clocks[ply] >= 0)
      words.push_back("{[%clk " + ClockComment(tags.clocks[ply]) + "]}");
  }
  words.push_back(result);
  std::string line;
  for (const std::string& w : words) {
    // The 1 is the joining blank: a line of 75 characters still takes a word of 3 but not one of
    // 4.
    if (!line.empty() && line.size() + 1 + w.size() > kLineLength) {
      text += line + '\n';
      line.clear();
    }
    line += line.empty() ? w : ' ' + w;
  }
  return text + line + '\n';
}

}  // namespace rules
