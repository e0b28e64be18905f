/*
 * Writes a game as lines of a key and its value, and reads such text back in two stages.
 * ReadKeptGame first goes through the lines, notes which keys it has seen and checks what a line
 * can tell by itself; the move list is only remembered, since the start position may stand on a
 * later line. Then ReadMoves replays the list from the start, and CheckReview and CheckHints
 * replay the moves it found to test the stored best moves and hints. The work is done on a local
 * game, which reaches the caller once every check has passed.
 */
#include "app/rules/kept_game.h"

#include <algorithm>

#include <optional>

#include "app/rules/engine_key.h"
#include "app/rules/evaluation.h"
#include "app/rules/game.h"
#include "app/rules/legal_moves.h"
#include "app/rules/playable_position.h"

namespace rules {

namespace {

constexpr std::string_view kMagic = "brelo-chess-game";
constexpr std::size_t kMaxLevelLength = 32;
constexpr std::size_t kMaxNameLength = 48;

// Lets through printable ASCII, tabs and line ends. The cast matters where char is signed: a byte
// of 0x80 or more would be negative there and slip past the upper bound.
bool IsText(std::string_view text) {
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\n' && c != '\r' && c != '\t') || u >= 0x7f) return false;
  }
  return true;
}

// A small decimal number; nothing for anything else.
std::optional<int> Number(std::string_view s) {
  // Six digits give at most 999999, which fits an int without an overflow test.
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

// A player's name: printable characters, no blank at either end.
bool IsName(std::string_view s) {
  if (s.empty() || s.size() > kMaxNameLength || s.front() == ' ' || s.back() == ' ') return false;
  for (const char c : s)
    if (c < ' ' || c > '~') return false;
  return true;
}

// Quotes a piece of the file for an error message, cut to 20 characters so that a very long line
// cannot swell the message.
std::string Shown(std::string_view s) {
  constexpr std::size_t kLength = 20;
  return "\"" + std::string(s.substr(0, kLength)) + (s.size() > kLength ? "..." : "") + "\"";
}

std::string OnLine(std::size_t line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

// Replays the moves; "" or the reason, with `moves` filled.
std::string ReadMoves(std::string_view list, std::size_t line, const Position& start, std::vector<Move>& moves) {
  Game game(start);
  std::size_t ply = 0;
  while (!list.empty()) {
    const std::size_t space = list.find(' ');
    const std::string_view token = list.substr(0, space);
    // Without a further blank the rest becomes empty and the loop ends after this token. Two
    // blanks in a row leave an empty token, which is refused below.
    list = space == std::string_view::npos ? std::string_view() : list.substr(space + 1);
    if (token.empty()) return OnLine(line, "a stray blank among the moves");
    ++ply;
    if (ply > kMaxPlies) return OnLine(line, "more than " + std::to_string(kMaxPlies) + " half-moves");
    std::optional<Move> move = ParseCoordinates(token);
    const std::string which = "half-move " + std::to_string(ply) + ", " + Shown(token) + ", ";
    if (!move) return OnLine(line, which + "is not a coordinate move");
    // One search for the legal moves, for the move and the queen it may mean.
    const std::vector<Move> legal = LegalMoves(game.Current());
    // A move without a letter that is not legal as written is tried as a queen promotion: "e7e8"
    // becomes "e7e8q". A plain illegal move such as "e2e5" gets the letter too, but is still not
    // in the list, so Play refuses it, and the message shows the token as it was written.
    if (move->promotion == 0 && std::find(legal.begin(), legal.end(), *move) == legal.end()) move->promotion = 'q';
    if (!game.Play(*move, legal)) return OnLine(line, which + "is not a legal move there");
    moves.push_back(*move);
  }
  return "";
}

}  // namespace

std::string WriteKeptGame(const KeptGame& game) {
  std::string s = std::string(kMagic) + ' ' + std::to_string(kKeptGameVersion) + '\n';
  s += std::string("human ") + (game.humanWhite ? "white" : "black") + '\n';
  const std::string_view key = EngineKey(game.engine);
  // A number without a key is written in figures; EngineFromKey finds no engine of that name, so
  // the reader refuses the line.
  s += "engine " + (key.empty() ? std::to_string(game.engine) : std::string(key)) + '\n';
  if (!game.level.empty()) s += "level " + game.level + '\n';
  if (!game.startFen.empty()) s += "start " + game.startFen + '\n';
  // An engine game gets no players line, and turnEachMove is written only together with
  // twoPlayers.
  if (game.twoPlayers) s += std::string("players two") + (game.turnEachMove ? " turning" : "") + '\n';
  if (!game.whiteName.empty()) s += "white-name " + game.whiteName + '\n';
  if (!game.blackName.empty()) s += "black-name " + game.blackName + '\n';
  s += "moves";
  // The blank goes before each move, so a game without moves gives the bare line "moves", which
  // reads back as an empty list.
  for (const Move& m : game.moves) s += ' ' + ToCoordinates(m);
  s += '\n';
  // A base of 0 marks an untimed game, which is why ReadClock refuses a base of 0.
  if (game.clockBaseMs > 0)
    s += "clock " + std::to_string(game.clockBaseMs) + '+' + std::to_string(game.clockIncrementMs) + ' ' +
         std::to_string(game.whiteLeftMs) + ' ' + std::to_string(game.blackLeftMs) + '\n';
  if (!game.endResult.empty()) s += "ended " + game.endResult + ' ' + game.endTermination + ' ' + game.endWords + '\n';
  if (!game.review.empty()) {
    s += "review";
    // A position with nothing known is still written, as "-/-", because the place in the list is
    // what tells which position an entry belongs to.
    for (const AnalysedPosition& p : game.review)
      s += ' ' + (p.eval ? EvalText(*p.eval) : "-") + '/' + (p.best ? ToCoordinates(*p.best) : "-");
    s += '\n';
  }
  bool hints = false;
  // Positions without a hint are skipped, so each entry carries its own number: hints at 0 and 2
  // give "hints 0/e2e4 2/g1f3". The key is written with the first hint found, so a list of empty
  // entries makes no line at all.
  for (std::size_t ply = 0; ply < game.hints.size(); ++ply) {
    if (!game.hints[ply]) continue;
    s += (hints ? " " : "hints ") + std::to_string(ply) + '/' + ToCoordinates(*game.hints[ply]);
    hints = true;
  }
  if (hints) s += '\n';
  return s;
}

namespace {

// "BASE+INCREMENT WHITE BLACK", each a whole number of milliseconds within
// a year; false for anything else.
bool ReadClock(std::string_view value, KeptGame& game) {
  std::int64_t numbers[4] = {};
  // What ends each number in turn; 0 stands for the end of the value, so the last number must take
  // up all that is left.
  const char separators[4] = {'+', ' ', ' ', 0};
  for (int i = 0; i < 4; ++i) {
    const std::size_t end = separators[i] == 0 ? value.size() : value.find(separators[i]);
    if (end == std::string_view::npos) return false;
    const std::string_view digits = value.substr(0, end);
    // The limit of 12 digits keeps std::stoll within range, so it cannot throw. Signs and blanks
    // are refused here too, which std::stoll would accept.
    if (digits.empty() || digits.size() > 12 || digits.find_first_not_of("0123456789") != std::string_view::npos)
      return false;
    numbers[i] = std::stoll(std::string(digits));
    // After the last number end equals the size, and end + 1 would go past it.
    value.remove_prefix(std::min(end + 1, value.size()));
  }
  constexpr std::int64_t kYear = 365LL * 24 * 3600 * 1000;
  for (const std::int64_t n : numbers)
    if (n > kYear) return false;
  if (numbers[0] == 0) return false;
  // The game is touched only after all four numbers have passed.
  game.clockBaseMs = numbers[0];
  game.clockIncrementMs = numbers[1];
  game.whiteLeftMs = numbers[2];
  game.blackLeftMs = numbers[3];
  return true;
}

// "RESULT TERMINATION WORDS" with printable words of at most 200 characters.
bool ReadEnded(std::string_view value, KeptGame& game) {
  const std::size_t a = value.find(' ');
  if (a == std::string_view::npos) return false;
  // Only the first two blanks separate; the words keep theirs. "0-1 normal You resigned: Black
  // wins 0-1" splits into "0-1", "normal" and the rest.
  const std::size_t b = value.find(' ', a + 1);
  if (b == std::string_view::npos) return false;
  const std::string_view result = value.substr(0, a), termination = value.substr(a + 1, b - a - 1),
                         words = value.substr(b + 1);
  if (result != "1-0" && result != "0-1" && result != "1/2-1/2") return false;
  if (termination != "normal" && termination != "time-forfeit") return false;
  if (words.empty() || words.size() > 200) return false;
  // IsText has let tabs through, and this loop refuses them.
  for (const char c : words)
    if (static_cast<unsigned char>(c) < 0x20) return false;
  game.endResult = std::string(result);
  game.endTermination = std::string(termination);
  game.endWords = std::string(words);
  return true;
}

// "EVAL/BEST ..." into `review`, each part "-" where unknown; false for
// anything else. The best moves are checked against the game later.
bool ReadReview(std::string_view value, std::vector<AnalysedPosition>& review) {
  while (!value.empty()) {
    const std::size_t space = value.find(' ');
    const std::string_view token = value.substr(0, space);
    value = space == std::string_view::npos ? std::string_view() : value.substr(space + 1);
    const std::size_t slash = token.find('/');
    // The size is tested before the entry is added, so up to kMaxPlies + 1 entries fit: the start
    // and one position after each half-move.
    if (slash == std::string_view::npos || review.size() > kMaxPlies) return false;
    const std::string_view eval = token.substr(0, slash), best = token.substr(slash + 1);
    AnalysedPosition p;
    // The assignment inside the condition stores the result and tests it at once; "-" skips it and
    // leaves the part unset.
    if (eval != "-" && !(p.eval = ReadEvalText(eval))) return false;
    if (best != "-" && !(p.best = ParseCoordinates(best))) return false;
    review.push_back(p);
  }
  return !review.empty();
}

// "POSITION/MOVE ..." into `hints`, the positions rising; false for
// anything else. The moves are checked against the game later.
bool ReadHints(std::string_view value, std::vector<std::optional<Move>>& hints) {
  while (!value.empty()) {
    const std::size_t space = value.find(' ');
    const std::string_view token = value.substr(0, space);
    value = space == std::string_view::npos ? std::string_view() : value.substr(space + 1);
    const std::size_t slash = token.find('/');
    if (slash == std::string_view::npos) return false;
    const std::optional<int> ply = Number(token.substr(0, slash));
    const std::optional<Move> move = ParseCoordinates(token.substr(slash + 1));
    // This bound also limits the resize below, which would otherwise follow whatever number the
    // file gives.
    if (!ply || !move || static_cast<std::size_t>(*ply) > kMaxPlies) return false;
    const auto at = static_cast<std::size_t>(*ply);
    // The size is one more than the last position read, so a single test refuses both a repeat and
    // a step back: after position 2 the size is 3, and 2 or 0 is refused.
    if (at < hints.size()) return false;
    // The positions passed over become empty entries, so the index stays the position number.
    hints.resize(at + 1);
    hints[at] = move;
  }
  return !hints.empty();
}

// Each hint stands in a position the game has and is legal there; "" or
// the reason.
std::string CheckHints(KeptGame& game, const Position& start, std::size_t line) {
  // A game of n moves has n + 1 positions, so a hint may stand in the final one.
  if (game.hints.size() > game.moves.size() + 1)
    return OnLine(line, "a hint in position " + std::to_string(game.hints.size() - 1) + " of a game of " +
                            std::to_string(game.moves.size() + 1));
  Game replay(start);
  for (std::size_t ply = 0; ply < game.hints.size(); ++ply) {
    std::optional<Move>& hint = game.hints[ply];
    // The queen is filled in only if that makes the move legal; otherwise the hint stays as read
    // and is refused next, shown without a letter the file did not have.
    if (hint && hint->promotion == 0 && !replay.Current().IsLegal(*hint) &&
        replay.Current().IsLegal({hint->from, hint->to, 'q'}))
      hint->promotion = 'q';
    if (hint && !replay.Current().IsLegal(*hint))
      return OnLine(line,
                    "the hint " + Shown(ToCoordinates(*hint)) + " is not legal in position " + std::to_string(ply));
    // The hint is tested before the move is played, so it is judged in the position it was shown
    // in. At the final position there is no move left to play.
    if (ply < game.moves.size()) replay.Play(game.moves[ply]);
  }
  return "";
}

// The review's best moves are legal where they stand, for positions the
// game has; "" or the reason.
std::string CheckReview(KeptGame& game, const Position& start, std::size_t line) {
  if (game.review.size() > game.moves.size() + 1)
    return OnLine(line, "a review of " + std::to_string(game.review.size()) + " positions for a game of " +
                            std::to_string(game.moves.size() + 1));
  Game replay(start);
  for (std::size_t ply = 0; ply < game.review.size(); ++ply) {
    // A reference, so that the queen filled in below is kept in the review.
    std::optional<Move>& best = game.review[ply].best;
    if (best && best->promotion == 0 && !replay.Current().IsLegal(*best) &&
        replay.Current().IsLegal({best->from, best->to, 'q'}))
      best->promotion = 'q';
    if (best && !replay.Current().IsLegal(*best))
      return OnLine(line, "the review's best move " + Shown(ToCoordinates(*best)) + " is not legal in position " +
                              std::to_string(ply));
    if (ply < game.moves.size()) replay.Play(game.moves[ply]);
  }
  return "";
}

}  // namespace

std::string ReadKeptGame(std::string_view text, KeptGame& out) {
  if (text.empty()) return "the file is empty";
  if (text.size() > kMaxKeptGameBytes) return "the file is larger than any kept game";
  if (!IsText(text)) return "the file holds binary data";
  // This also guarantees that the loop below finds a newline for each line, so `end` is never npos
  // and the step past it stays inside the text.
  if (text.back() != '\n') return "the file is cut short: its last line is unfinished";

  KeptGame game;
  bool human = false;
  bool engine = false;
  bool level = false;
  bool moves = false;
  bool start = false;
  // The standard start unless a start line replaces it, so the later replays need no case of their
  // own for a missing line.
  Position from;
  std::string_view moveList;
  // Kept because the moves, the review and the hints are judged after the loop, when lineNo has
  // moved on to the last line.
  std::size_t movesLine = 0;
  bool clock = false;
  bool ended = false;
  bool review = false;
  std::size_t reviewLine = 0;
  bool hints = false;
  std::size_t hintsLine = 0;
  bool players = false;
  bool whiteName = false;
  bool blackName = false;
  std::size_t lineNo = 0;
  for (std::string_view rest = text; !rest.empty();) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    ++lineNo;
    // Lines ending in "\r\n" are read as well; left in place, the '\r' would become part of the
    // value and spoil comparisons such as "white".
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t space = line.find(' ');
    const std::string_view key = line.substr(0, space);
    const std::string_view value = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);

    if (lineNo == 1) {
      if (key != kMagic) return "this is not a kept game: its first line is not \"brelo-chess-game 1\"";
      const std::optional<int> version = Number(value);
      if (!version || *version < 1) return "unknown format version " + Shown(value);
      // Decided before any field is read, so a newer file is reported as newer and not by the
      // first key unknown here.
      if (*version > kKeptGameVersion)
        return "the file is of format " + std::to_string(*version) + ", newer than this game reads (" +
               std::to_string(kKeptGameVersion) + ")";
      continue;
    }
    if (line.empty()) return OnLine(lineNo, "an empty line");
    // True the first time a key comes. It marks the key as seen in the same step, so it must be
    // called once per line.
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
    } else if (key == "start") {
      if (!once(start)) return OnLine(lineNo, "start is given twice");
      if (std::string why = ReadPlayableFen(std::string(value), from); !why.empty())
        return OnLine(lineNo, "the start position cannot be played: " + why);
      // The FEN is written anew from the position read, not copied from the file, so startFen and
      // the position replayed from agree.
      game.startFen = from.Fen();
    } else if (key == "players") {
      if (!once(players)) return OnLine(lineNo, "players is given twice");
      if (value != "engine" && value != "two" && value != "two turning")
        return OnLine(lineNo, "players must be engine, two or two turning, not " + Shown(value));
      game.twoPlayers = value != "engine";
      game.turnEachMove = value == "two turning";
    } else if (key == "white-name" || key == "black-name") {
      const bool white = key == "white-name";
      if (!once(white ? whiteName : blackName)) return OnLine(lineNo, std::string(key) + " is given twice");
      if (!IsName(value)) return OnLine(lineNo, "bad name " + Shown(value));
      (white ? game.whiteName : game.blackName) = std::string(value);
    } else if (key == "moves") {
      if (!once(moves)) return OnLine(lineNo, "moves are given twice");
      // Replayed once the start is known, wherever its line stands.
      moveList = value;
      movesLine = lineNo;
    } else if (key == "clock") {
      if (!once(clock)) return OnLine(lineNo, "clock is given twice");
      if (!ReadClock(value, game)) return OnLine(lineNo, "bad clock " + Shown(value));
    } else if (key == "ended") {
      if (!once(ended)) return OnLine(lineNo, "ended is given twice");
      if (!ReadEnded(value, game)) return OnLine(lineNo, "bad end " + Shown(value));
    } else if (key == "review") {
      if (!once(review)) return OnLine(lineNo, "review is given twice");
      if (!ReadReview(value, game.review)) return OnLine(lineNo, "bad review " + Shown(value));
      reviewLine = lineNo;
    } else if (key == "hints") {
      if (!once(hints)) return OnLine(lineNo, "hints are given twice");
      if (!ReadHints(value, game.hints)) return OnLine(lineNo, "bad hints " + Shown(value));
      hintsLine = lineNo;
    } else {
      return OnLine(lineNo, "unknown field " + Shown(key));
    }
  }
  if (lineNo == 0) return "the file is empty";
  // These three lines are required, and their absence is reported as a cut file; the other fields
  // keep the defaults of KeptGame.
  if (!human) return "the file is cut short: it has no human line";
  if (!engine) return "the file is cut short: it has no engine line";
  if (!moves) return "the file is cut short: it has no moves line";
  // ReadMoves has to come first, since the two checks after it rely on game.moves being complete
  // and legal.
  if (std::string error = ReadMoves(moveList, movesLine, from, game.moves); !error.empty()) return error;
  if (std::string error = CheckReview(game, from, reviewLine); !error.empty()) return error;
  if (std::string error = CheckHints(game, from, hintsLine); !error.empty()) return error;
  // The one place where `out` is written; every refusal above returns before it.
  out = std::move(game);
  return "";
}

}  // namespace rules
