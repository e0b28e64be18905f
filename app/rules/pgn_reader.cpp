/*
 * Parses one PGN game in a single forward pass and replays its main line, checking moves, move
 * numbers and the result as it goes. ReadPgn turns away oversized and binary input; a Reader then
 * runs Tags, StartPosition and Moves in that order, since the FEN tag decides where play begins.
 * The methods share one cursor and line counter and return "" for success or the reason for a
 * refusal. Clocks, evaluations, glyphs and comments are filed by the number of moves played;
 * Finish pads them and fills `out`, which a refusal leaves untouched.
 */
#include "app/rules/pgn_reader.h"

#include <cstdio>

#include <cctype>

#include "app/rules/game_end.h"
#include "app/rules/move_reader.h"
#include "app/rules/playable_position.h"
#include "app/rules/san.h"
#include "app/rules/shown_text.h"

namespace rules {

namespace {

constexpr std::string_view kResults[] = {"1-0", "0-1", "1/2-1/2", "*"};

bool IsSymbolStart(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
// Wide enough to take "1/2-1/2", "O-O" and "e8=Q+" as one symbol. The dot is left out, so "12.e4"
// splits after the number, and so are "!" and "?", which are read as glyphs.
bool IsSymbolChar(char c) { return IsSymbolStart(c) || std::string_view("_+#=:-/").find(c) != std::string_view::npos; }
bool IsDigits(std::string_view s) {
  if (s.empty()) return false;
  for (const char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}
bool IsResult(std::string_view s) {
  for (const std::string_view r : kResults)
    if (s == r) return true;
  return false;
}

std::string Quoted(std::string_view token) { return "\"" + ShownText(token) + "\""; }

// Bytes that no PGN text holds: control characters other than the
// white-space ones.
bool HoldsBinary(std::string_view text) {
  // Bytes from 0x80 up pass, so names with accented letters are not mistaken for binary data.
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && std::string_view("\t\n\v\f\r").find(c) == std::string_view::npos) || u == 0x7f) return true;
  }
  return false;
}

// Good for one Run: Finish moves the gathered vectors out. It holds a view of the text, which must
// outlive it.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  std::string Run(PgnGame& out) {
    // Left in place, the mark would hide the first "[" from Tags.
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;  // a byte-order mark
    if (std::string error = Tags(); !error.empty()) return error;
    if (std::string error = StartPosition(); !error.empty()) return error;
    return Moves(out);
  }

 private:
  // The milliseconds of a "[%clk H:MM:SS]" in a comment's text; -1 when it
  // holds none.
  static std::int64_t ClockOf(const std::string& comment) {
    const std::size_t at = comment.find("[%clk ");
    if (at == std::string::npos) return -1;
    int h = 0, m = 0, sec = 0;
    char end = 0;
    // The %c must pick up the "]" right after the seconds, so a clock with fractions,
    // "0:04:53.2]", gives -1. The bound on hours keeps absurd values out.
    if (std::sscanf(comment.c_str() + at + 6, "%d:%d:%d%c", &h, &m, &sec, &end) != 4 || end != ']' || h < 0 || m < 0 ||
        m > 59 || sec < 0 || sec > 59 || h > 1000)
      return -1;
    // For 0:04:53 this is (0 * 60 + 4) * 60 + 53 = 293 seconds, so 293000.
    return ((std::int64_t{h} * 60 + m) * 60 + sec) * 1000;
  }

  // The evaluation of a "[%eval 0.35]" in a comment's text.
  static std::optional<Evaluation> EvalOf(const std::string& comment) {
    const std::size_t at = comment.find("[%eval ");
    if (at == std::string::npos) return std::nullopt;
    const std::size_t end = comment.find(']', at);
    if (end == std::string::npos) return std::nullopt;
    // Skips the 7 characters of "[%eval " and stops before the "]".
    return ReadEvalText(std::string_view(comment).substr(at + 7, end - at - 7));
  }

  // The glyph's NAG: "?!" 6, "?" 2, "??" 4, "!" 1, "!!" 3, "!?" 5; 0 for others.
  static int GlyphNag(std::string_view glyph) {
    constexpr std::pair<std::string_view, int> kGlyphs[] = {{"!", 1},  {"?", 2},  {"!!", 3},
                                                            {"??", 4}, {"!?", 5}, {"?!", 6}};
    for (const auto& [text, nag] : kGlyphs)
      if (glyph == text) return nag;
    return 0;
  }

  // The move just read gets its first NAG.
  void Nag(const Game& game, int nag) {
    // Glyphs before the first move and the 0 of an unknown glyph are dropped.
    if (game.Plies() == 0 || nag <= 0) return;
    // Growing to the current ply gives moves without a glyph their 0 and makes back() the latest
    // move. A second glyph on the same move is ignored.
    nags_.resize(game.Plies(), 0);
    if (nags_.back() == 0) nags_.back() = nag;
  }

  std::string At(std::size_t line) const { return "line " + std::to_string(line) + ": "; }
  std::string Here() const { return At(line_); }
  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return text_[pos_]; }
  // Counts the line break it steps over, which keeps line_ right for messages. Like Peek, it must
  // not be called at the end of the text.
  void Advance() {
    if (text_[pos_] == '\n') ++line_;
    ++pos_;
  }
  bool AtLineStart() const { return pos_ == 0 || text_[pos_ - 1] == '\n'; }

  // Blanks, and "%" lines, which PGN leaves to other programs.
  void SkipSpace() {
    while (!AtEnd()) {
      if (Peek() == '%' && AtLineStart()) {
        while (!AtEnd() && Peek() != '\n') Advance();
      } else if (std::isspace(static_cast<unsigned char>(Peek()))) {
        Advance();
      } else {
        break;
      }
    }
  }

  // Reads tags until something other than "[" turns up, and leaves the reader there for Moves. A
  // tag has to stay on one line.
  std::string Tags() {
    for (SkipSpace(); !AtEnd() && Peek() == '['; SkipSpace()) {
      const std::size_t line = line_;
      const std::string bad = Here() + "a tag must read [Name \"value\"]";
      Advance();
      SkipInLine();
      std::string name;
      while (!AtEnd() && (std::isalnum(static_cast<unsigned char>(Peek())) || Peek() == '_')) {
        name += Peek();
        Advance();
      }
      SkipInLine();
      if (name.empty() || AtEnd() || Peek() != '"') return bad;
      Advance();
      std::string value;
      for (;;) {
        // A line break inside the value means that its closing quote is missing.
        if (AtEnd() || Peek() == '\n') return bad;
        char c = Peek();
        Advance();
        if (c == '"') break;
        // Tested after the closing quote, so an escaped \" joins the value instead of ending it. A
        // backslash before any other character is refused.
        if (c == '\\') {
          if (AtEnd() || (Peek() != '\\' && Peek() != '"')) return bad;
          c = Peek();
          Advance();
        }
        value += c;
      }
      SkipInLine();
      if (AtEnd() || Peek() != ']') return bad;
      Advance();
      tags_.emplace_back(std::move(name), std::move(value));
      // Grows in step with tags_, as TagLine uses an index found in the one to read the other.
      tagLines_.push_back(line);
    }
    return "";
  }

  void SkipInLine() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t')) Advance();
  }

  // The index of the first tag of that name, or the number of tags.
  std::size_t Find(std::string_view name) const {
    std::size_t i = 0;
    while (i < tags_.size() && tags_[i].first != name) ++i;
    return i;
  }
  bool HasTag(std::string_view name) const { return Find(name) < tags_.size(); }
  std::string TagValue(std::string_view name) const { return HasTag(name) ? tags_[Find(name)].second : ""; }
  // Only for a tag that is present; for a missing name Find returns an index past the end.
  std::size_t TagLine(std::string_view name) const { return tagLines_[Find(name)]; }

  // The FEN tag's position, where the game starts; the standard one
  // without it.
  std::string StartPosition() {
    const std::string variant = TagValue("Variant");
    std::string lowered;
    for (const char c : variant) lowered += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A missing or empty Variant tag counts as standard chess, and case does not matter.
    if (!variant.empty() && lowered != "standard" && lowered != "chess")
      return At(TagLine("Variant")) + "the game is of the variant " + Quoted(variant) +
             "; only games of standard chess can be opened";
    if (!HasTag("FEN")) {
      // Without this check the moves would be played from the standard position and refused one by
      // one for the wrong reason.
      if (TagValue("SetUp") == "1")
        return At(TagLine("SetUp")) +
               "the SetUp tag says the game starts from a set-up position, but no FEN tag "
               "gives it";
      return "";
    }
    if (std::string why = ReadPlayableFen(TagValue("FEN"), start_); !why.empty())
      return At(TagLine("FEN")) + "the FEN tag's position cannot be played: " + why;
    return "";
  }

  // "move 23. " or "move 23... " for the move about to be read.
  static std::string MoveLabel(const Game& game) { return MoveLabel(game.Current()); }
  static std::string MoveLabel(const Position& p) {
    return "move " + std::to_string(p.FullMoveNumber()) + (p.WhiteToMove() ? ". " : "... ");
  }

  // Skips a comment "{...}" or ";...", the reader at its first character;
  // "" or the reason.
  std::string SkipComment(std::string* text = nullptr) {
    const std::size_t line = line_;
    // The first "}" closes a brace comment, so braces do not nest. A ";" comment runs to the
    // line's end, and the end of the text may close it too.
    const char close = Peek() == '{' ? '}' : '\n';
    Advance();
    while (!AtEnd() && Peek() != close) {
      // Moves passes a string to search for clocks and evaluations; SkipVariation passes none and
      // the text is dropped.
      if (text != nullptr) *text += Peek();
      Advance();
    }
    if (AtEnd()) return close == '}' ? At(line) + "a comment \"{\" is not closed" : "";
    Advance();
    return "";
  }

  // Skips a variation and the variations within it, the reader at its "(".
  // Its moves are not read: they would have to be played from the position
  // before the move they stand for, and only the main line is kept.
  std::string SkipVariation() {
    const std::size_t line = line_;
    int depth = 0;
    do {
      SkipSpace();
      if (AtEnd()) return At(line) + "a variation \"(\" is not closed";
      // Comments are skipped whole, so a parenthesis inside one does not change the depth.
      if (Peek() == '{' || Peek() == ';') {
        if (std::string error = SkipComment(); !error.empty()) return error;
        continue;
      }
      // For "(12. d4 (12. c4) d5)" the depth goes 1, 2, 1, 0, and the loop ends just past the
      // outer parenthesis.
      if (Peek() == '(') ++depth;
      if (Peek() == ')') --depth;
      Advance();
    } while (depth > 0);
    return "";
  }

  // Takes one token per turn of the loop. Every way out is a return: a refusal, or Finish once a
  // result is read.
  std::string Moves(PgnGame& out) {
    Game game(start_);
    // Set once a tag, a move number or a move has been read. Until then, unreadable text means
    // that the file is no PGN at all, and the message says so instead of blaming a line.
    bool seenAny = !tags_.empty();
    bool afterMove = false;    // an annotation suffix may follow
    bool afterNumber = false;  // "12. ... e5" writes Black's dots apart
    for (;;) {
      SkipSpace();
      if (AtEnd()) {
        if (!seenAny) return "the file holds no game";
        return Here() + "the game has no result at its end (1-0, 0-1, 1/2-1/2 or *); the file may be cut short";
      }
      const std::size_t line = line_;
      const char c = Peek();
      if (c == '{' || c == ';') {
        std::string comment;
        if (std::string error = SkipComment(&comment); !error.empty()) return error;
        // A move's clock as the big servers write it: {[%clk 0:04:53]}.
        if (const std::int64_t ms = ClockOf(comment); ms >= 0 && game.Plies() > 0) {
          // Moves without a clock are filled with -1, and a later clock on the same move replaces
          // the earlier one.
          clocks_.resize(game.Plies(), -1);
          clocks_.back() = ms;
        }
        if (const std::optional<Evaluation> eval = EvalOf(comment)) {
          // One entry more than there are moves, since entry 0 belongs to the start position: an
          // evaluation after the second move lands at index 2.
          evals_.resize(game.Plies() + 1);
          evals_.back() = eval;
        }
        if (game.Plies() > 0) {
          notes_.resize(game.Plies());
          // Several comments on one move are joined with a space; a comment before the first move
          // is not kept as a note.
          notes_.back() += (notes_.back().empty() ? "" : " ") + comment;
        }
        continue;
      }
      if (c == '(') {
        if (std::string error = SkipVariation(); !error.empty()) return error;
        // A "!" or "?" after a variation is no longer taken for the main line's move. Comments and
        // "$" glyphs leave the flag as it is.
        afterMove = false;
        continue;
      }
      if (c == ')') return At(line) + "\")\" closes no variation";
      if (c == '$') {
        Advance();
        std::string digits;
        while (!AtEnd() && std::isdigit(static_cast<unsigned char>(Peek()))) {
          digits += Peek();
          Advance();
        }
        if (digits.empty()) return At(line) + "\"$\" without its number";
        // More than three digits become 0, which Nag drops; this also keeps std::stoi within
        // range.
        Nag(game, digits.size() > 3 ? 0 : std::stoi(digits));
        continue;
      }
      // Dots standing apart are accepted just after a move number; MoveNumber has already counted
      // them as Black's mark.
      if (c == '.' && afterNumber) {
        while (!AtEnd() && Peek() == '.') Advance();
        afterNumber = false;
        continue;
      }
      afterNumber = false;
      if ((c == '!' || c == '?') && afterMove) {
        const std::size_t start = pos_;
        while (!AtEnd() && (Peek() == '!' || Peek() == '?')) Advance();
        Nag(game, GlyphNag(text_.substr(start, pos_ - start)));
        continue;
      }
      // Handled here because "*" does not start a symbol; the other three results begin with a
      // digit and are met below.
      if (c == '*') {
        Advance();
        return Finish(out, game, "*", line);
      }
      if (c == '[') return At(line) + "a tag among the moves; the game before it has no result";
      if (!IsSymbolStart(c)) {
        const std::string unknown = Unknown(line);
        return seenAny ? unknown : "this is not a PGN file";
      }
      const std::size_t start = pos_;
      while (!AtEnd() && IsSymbolChar(Peek())) Advance();
      const std::string_view symbol = text_.substr(start, pos_ - start);
      afterMove = false;
      // Results are tried before moves, since both can begin with a digit: "0-1" ends the game,
      // while "0-0" goes on to ReadMove as castling.
      if (IsResult(symbol)) return Finish(out, game, std::string(symbol), line);
      if (IsDigits(symbol) && !AtEnd() && Peek() == '.') {
        std::size_t dots = 0;
        while (!AtEnd() && Peek() == '.') {
          Advance();
          ++dots;
        }
        if (std::string error = MoveNumber(game, symbol, dots, line); !error.empty()) return error;
        seenAny = true;
        afterNumber = true;
        continue;
      }
      // Annotation glyphs written right after the move: "e4!?".
      std::size_t end = pos_;
      while (end < text_.size() && (text_[end] == '!' || text_[end] == '?')) ++end;
      // Includes the glyphs, so that a refusal shows them; ReadMove ignores them when it reads the
      // move.
      const std::string_view written = text_.substr(start, end - start);
      const std::string_view glyph = text_.substr(pos_, end - pos_);
      // Moves the cursor without Advance, which is right here because the glyph characters hold no
      // line break.
      pos_ = end;
      // Checked before the move is played, so a game of exactly kMaxPlies half-moves is still
      // accepted.
      if (game.Plies() >= kMaxPlies)
        return At(line) + "the game is longer than " + std::to_string(kMaxPlies) + " half-moves";
      Move move;
      const std::string error = ReadMove(game.Current(), written, move, MoveSyntax::san);
      if (!error.empty()) {
        if (!seenAny) return "this is not a PGN file";
        return At(line) + MoveLabel(game) + error;
      }
      // Played before Nag is called, which files the glyph under the latest move. The label in the
      // refusal above needs the position before it.
      game.Play(move);
      Nag(game, GlyphNag(glyph));
      seenAny = true;
      afterMove = true;
    }
  }

  std::string Unknown(std::size_t line) const {
    std::size_t end = pos_;
    while (end < text_.size() && !std::isspace(static_cast<unsigned char>(text_[end]))) ++end;
    return At(line) + Quoted(text_.substr(pos_, end - pos_)) + " is not PGN";
  }

  // Reads past the number's dots; "8. ... O-O" writes Black's dots apart.
  std::string MoveNumber(const Game& game, std::string_view digits, std::size_t dots, std::size_t line) const {
    const Position& p = game.Current();
    const std::string due = std::to_string(p.FullMoveNumber()) + (p.WhiteToMove() ? "." : "...");
    // A single dot may be White's "8." or the start of Black's "8. ...", so the next token
    // decides.
    const bool dotsApart = dots == 1 && DotsFollow();
    const bool blackMark = dots >= 3 || dotsApart;
    // With Black to move at 12, "12." has no Black mark and is refused with "12..." as due;
    // "12..." and "12. ..." pass. Two dots, or four and more, are refused for either side. The
    // length test comes first to keep std::stoi from overflowing.
    if (digits.size() > 9 || std::stoi(std::string(digits)) != p.FullMoveNumber() || blackMark == p.WhiteToMove() ||
        (dots != 1 && dots != 3))
      return At(line) + "move number " + ShownText(std::string(digits) + std::string(dots, '.')) +
             (dotsApart ? " ..." : "") + " where " + due + " was due";
    return "";
  }

  // Whether the next token, past blanks, is a run of dots.
  bool DotsFollow() const {
    std::size_t i = pos_;
    while (i < text_.size() && std::isspace(static_cast<unsigned char>(text_[i]))) ++i;
    return i < text_.size() && text_[i] == '.';
  }

  // A game that ends in checkmate or stalemate has its result.
  std::string EndAgrees(const Game& game, const std::string& result, std::size_t line) const {
    const GameEnd end = EndOf(game);
    // Any other end of the game is let through, as the final position alone does not fix its
    // result.
    if (end != GameEnd::whiteWins && end != GameEnd::blackWins && end != GameEnd::stalemate) return "";
    // With no move played there is no last move to name, so a start position that is already over
    // is not checked.
    if (result == ResultToken(end) || game.Plies() == 0) return "";
    // The label and the SAN both need the position in which the last move was made.
    const Position& before = game.PositionAt(game.Plies() - 1);
    return At(line) + "the game ends in " + result + " but " + MoveLabel(before) + ToSan(before, game.Moves().back()) +
           (end == GameEnd::stalemate ? " is stalemate" : " is checkmate") + ": the result is " + ResultToken(end);
  }

  std::string Finish(PgnGame& out, Game& game, const std::string& result, std::size_t line) {
    // Both checks come before anything is moved out, as they still read tags_ and may refuse the
    // game.
    if (std::string error = EndAgrees(game, result, line); !error.empty()) return error;
    const std::string tagged = TagValue("Result");
    if (!tagged.empty() && tagged != result)
      return At(line) + "the game ends in " + result + " but its Result tag says " + ShownText(tagged);
    out.tags = std::move(tags_);
    // Pads for moves after the last annotation, so that clocks, nags and notes have one entry per
    // move and evals one more.
    clocks_.resize(game.Plies(), -1);
    out.clocks = std::move(clocks_);
    evals_.resize(game.Plies() + 1);
    nags_.resize(game.Plies(), 0);
    notes_.resize(game.Plies());
    out.evals = std::move(evals_);
    out.nags = std::move(nags_);
    out.notes = std::move(notes_);
    out.game = std::move(game);
    out.result = result;
    return "";
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  // Counted from 1 and kept at the line of pos_.
  std::size_t line_ = 1;
  std::vector<std::int64_t> clocks_;              // per move of the main line, -1 where none
  std::vector<std::optional<Evaluation>> evals_;  // per position of the main line
  std::vector<int> nags_;                         // per move of the main line
  std::vector<std::string> notes_;                // per move of the main line
  std::vector<std::pair<std::string, std::string>> tags_;
  std::vector<std::size_t> tagLines_;
  Position start_;
};

}  // namespace

std::string PgnGame::Tag(std::string_view name) const {
  // The first of several tags with the name wins, as in the Reader. A missing tag and an empty one
  // both give "".
  for (const auto& [n, v] : tags)
    if (n == name) return v;
  return "";
}

std::string ReadPgn(std::string_view text, PgnGame& out) {
  // Tested first, so the scan for binary bytes never runs over an oversized text.
  if (text.size() > kMaxPgnBytes) return "the file is larger than 1 MiB; a single game is far smaller";
  if (HoldsBinary(text)) return "this is not a PGN file: it holds binary data";
  return Reader(text).Run(out);
}

}  // namespace rules
