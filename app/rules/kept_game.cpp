/*
 * Writes a kept game as lines of text and reads such text back with strict checks. Reading tests
 * the size and the bytes first, then the version line, then handles the other lines by their first
 * word and replays the moves on a fresh Game. The result gathers in a local and reaches the caller
 * after the required fields have been seen. Refusals are returned as text, those about a field
 * with its line number.
 */
#include "app/rules/kept_game.h"

#include <optional>

#include "app/rules/engine_key.h"
#include "app/rules/game.h"

namespace rules {

namespace {

constexpr std::string_view kMagic = "brelo-chess-game";
constexpr std::size_t kMaxLevelLength = 32;

bool IsText(std::string_view text) {
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // The unsigned value makes bytes above 0x7f compare as large numbers even where char is
    // signed, so non-ASCII text is refused along with control characters.
    if ((u < 0x20 && c != '\n' && c != '\r' && c != '\t') || u >= 0x7f) return false;
  }
  return true;
}

// A small decimal number; nothing for anything else.
std::optional<int> Number(std::string_view s) {
  // Six digits keep the value at 999999 or below, so the sum cannot overflow an int.
  if (s.empty() || s.size() > 6) return std::nullopt;
  int v = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

bool IsLevel(std::string_view s) {
  if (s.empty() || s.size() > kMaxLevelLength) return false;
  for (const char c : s) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::string Shown(std::string_view s) {
  constexpr std::size_t kLength = 20;
  // Text from the file is quoted in messages, so it is cut: 25 characters show as the first 20 and
  // three dots.
  return "\"" + std::string(s.substr(0, kLength)) + (s.size() > kLength ? "..." : "") + "\"";
}

std::string OnLine(std::size_t line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

// Replays the moves; "" or the reason, with `moves` filled.
std::string ReadMoves(std::string_view list, std::size_t line, std::vector<Move>& moves) {
  Game game;
  std::size_t ply = 0;
  while (!list.empty()) {
    const std::size_t space = list.find(' ');
    const std::string_view token = list.substr(0, space);
    // One blank after the last move leaves an empty list and ends the loop; a leading or doubled
    // blank gives an empty token, which is refused.
    list = space == std::string_view::npos ? std::string_view() : list.substr(space + 1);
    if (token.empty()) return OnLine(line, "a stray blank among the moves");
    ++ply;
    if (ply > kMaxPlies) return OnLine(line, "more than " + std::to_string(kMaxPlies) + " half-moves");
    std::optional<Move> move = ParseCoordinates(token);
    const std::string which = "half-move " + std::to_string(ply) + ", " + Shown(token) + ", ";
    if (!move) return OnLine(line, which + "is not a coordinate move");
    // The move is tried as written first, and the queen is filled in when that is not legal:
    // "e7e8" by a pawn becomes e7e8q. Play still has the last word.
    if (move->promotion == 0 && !game.Current().IsLegal(*move)) move->promotion = 'q';
    if (!game.Play(*move)) return OnLine(line, which + "is not a legal move there");
    // Stored with the queen filled in, so such a move is written back with five characters.
    moves.push_back(*move);
  }
  return "";
}

}  // namespace

std::string WriteKeptGame(const KeptGame& game) {
  std::string s = std::string(kMagic) + ' ' + std::to_string(kKeptGameVersion) + '\n';
  s += std::string("human ") + (game.humanWhite ? "white" : "black") + '\n';
  const std::string_view key = EngineKey(game.engine);
  s += "engine " + (key.empty() ? std::to_string(game.engine) : std::string(key)) + '\n';
  if (!game.level.empty()) s += "level " + game.level + '\n';
  s += "moves";
  // The blank goes before each move, so a game without moves ends in a bare "moves", which the
  // reader takes as an empty list.
  for (const Move& m : game.moves) s += ' ' + ToCoordinates(m);
  return s + '\n';
}

std::string ReadKeptGame(std::string_view text, KeptGame& out) {
  if (text.empty()) return "the file is empty";
  if (text.size() > kMaxKeptGameBytes) return "the file is larger than any kept game";
  if (!IsText(text)) return "the file holds binary data";
  // The loop below relies on this: with a newline at the end, find succeeds for each line and
  // remove_prefix moves past it. A file cut exactly after a newline passes here and is caught by
  // the missing-field checks at the end.
  if (text.back() != '\n') return "the file is cut short: its last line is unfinished";

  KeptGame game;
  bool human = false;
  bool engine = false;
  bool level = false;
  bool moves = false;
  std::size_t lineNo = 0;
  for (std::string_view rest = text; !rest.empty();) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    ++lineNo;
    // Lines ending in CR LF are accepted as well.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t space = line.find(' ');
    const std::string_view key = line.substr(0, space);
    const std::string_view value = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);

    if (lineNo == 1) {
      // Checked before the version, so a foreign file is told that it is no kept game instead of
      // getting a complaint about its number.
      if (key != kMagic) return "this is not a kept game: its first line is not \"brelo-chess-game 1\"";
      const std::optional<int> version = Number(value);
      if (!version || *version < 1) return "unknown format version " + Shown(value);
      if (*version > kKeptGameVersion)
        return "the file is of format " + std::to_string(*version) + ", newer than this game reads (" +
               std::to_string(kKeptGameVersion) + ")";
      continue;
    }
    if (line.empty()) return OnLine(lineNo, "an empty line");
    // Tells whether the field is new and marks it as seen in one step, so that a repeated field is
    // refused and does not override the first.
    const auto once = [&](bool& seen) {
      const bool first = !seen;
      seen = true;
      return first;
    };
    if (key == "human") {
      if (!once(human)) return OnLine(lineNo, "human is given twice");
      if (value != "white" && value != "black")
        return OnLine(lineNo, "human must be white or black, not " + Shown(value));
      game.humanWhite = value == "white";
    } else if (key == "engine") {
      if (!once(engine)) return OnLine(lineNo, "engine is given twice");
      game.engine = EngineFromKey(value);
      if (game.engine == 0) return OnLine(lineNo, "unknown engine " + Shown(value));
    } else if (key == "level") {
      if (!once(level)) return OnLine(lineNo, "level is given twice");
      if (!IsLevel(value)) return OnLine(lineNo, "bad level " + Shown(value));
      game.level = std::string(value);
    } else if (key == "moves") {
      if (!once(moves)) return OnLine(lineNo, "moves are given twice");
      if (std::string error = ReadMoves(value, lineNo, game.moves); !error.empty()) return error;
    } else {
      return OnLine(lineNo, "unknown field " + Shown(key));
    }
  }
  if (lineNo == 0) return "the file is empty";
  if (!human) return "the file is cut short: it has no human line";
  if (!engine) return "the file is cut short: it has no engine line";
  if (!moves) return "the file is cut short: it has no moves line";
  // The one place that writes to the caller's game; the refusals above return before it and leave
  // that game unchanged.
  out = std::move(game);
  return "";
}

}  // namespace rules
