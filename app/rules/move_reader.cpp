/*
 * Turns the text of one move into a legal move of the given position, or into a sentence saying
 * why it names none. ReadMove trims the text and strips annotation marks, then Read picks the
 * notation. SAN goes through ParseSan, which looks at the form alone, and Find, which matches the
 * parts against the legal moves; castling and coordinates build a move directly and ask the
 * position. The Outcome's kind keeps malformed text apart from an illegal move, which lets Read
 * weigh a second reading.
 */
#include "app/rules/move_reader.h"

#include <cctype>
#include <optional>
#include <vector>

#include "app/rules/legal_moves.h"
#include "app/rules/san.h"
#include "app/rules/shown_text.h"
#include "engines/common/square_name.h"

namespace rules {

namespace {

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
bool IsFile(char c) { return c >= 'a' && c <= 'h'; }
bool IsRank(char c) { return c >= '1' && c <= '8'; }
bool IsPromotionLetter(char c) { return std::string_view("qrbnQRBN").find(c) != std::string_view::npos; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string NotAMove(std::string_view shown) { return "\"" + std::string(shown) + "\" is not a move"; }
std::string NotLegal(std::string_view shown) { return std::string(shown) + " is not a legal move here"; }

std::string Listed(const std::vector<std::string>& names) {
  std::string s;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The last name is joined with " or " and the others with commas, so three names read "a, b or
    // c".
    if (i > 0) s += i + 1 == names.size() ? " or " : ", ";
    s += names[i];
  }
  return s;
}

std::string CountWord(std::size_t n) {
  static constexpr const char* kWords[] = {"no",  "one",   "two",   "three", "four", "five",
                                           "six", "seven", "eight", "nine",  "ten"};
  return n < std::size(kWords) ? kWords[n] : std::to_string(n);
}

std::string PiecesName(char type) {
  switch (type) {
    case 'K':
      return "kings";
    case 'Q':
      return "queens";
    case 'R':
      return "rooks";
    case 'B':
      return "bishops";
    default:
      return "knights";
  }
}

// A SAN text taken apart; the parts not given are 0.
struct SanParts {
  char piece = 'P';  // upper case
  char fromFile = 0;
  char fromRank = 0;
  bool capture = false;
  int to = -1;
  char promotion = 0;  // lower case
};

// Reads `core` (annotations already removed) after its piece letter has been
// taken off; nothing when it is not SAN of that piece.
std::optional<SanParts> ParseSan(char piece, std::string_view s) {
  SanParts parts;
  parts.piece = piece;
  // A rank or "=" must stand before the letter, so "e8N" and "e8=N" both give 'n' and leave "e8".
  if (s.size() >= 2 && IsPromotionLetter(s.back()) && (IsRank(s[s.size() - 2]) || s[s.size() - 2] == '=')) {
    parts.promotion = Lower(s.back());
    s.remove_suffix(1);
    if (!s.empty() && s.back() == '=') s.remove_suffix(1);
  }
  // The text is read from its end, since the target square comes last once the promotion is gone.
  // What then remains in front can only be the origin and an "x".
  if (s.size() < 2 || !IsFile(s[s.size() - 2]) || !IsRank(s.back())) return std::nullopt;
  parts.to = chess::ParseSquare(s.substr(s.size() - 2));
  s.remove_suffix(2);
  if (!s.empty() && s.back() == 'x') {
    parts.capture = true;
    s.remove_suffix(1);
  }
  // File before rank: "Qa1b2" arrives as "a1b2" and leaves "a1", which sets both; "R1a3" leaves
  // "1", which sets the rank alone.
  if (!s.empty() && IsFile(s.front())) {
    parts.fromFile = s.front();
    s.remove_prefix(1);
  }
  if (!s.empty() && IsRank(s.front())) {
    parts.fromRank = s.front();
    s.remove_prefix(1);
  }
  // Leftover characters, such as a rank written before a file, make the text malformed rather than
  // illegal.
  if (!s.empty()) return std::nullopt;
  if (piece == 'P') {
    // A pawn names its file exactly when it captures; only it promotes.
    if (parts.fromRank != 0 || (parts.fromFile != 0) != parts.capture) return std::nullopt;
  } else if (parts.promotion != 0) {
    return std::nullopt;
  }
  return parts;
}

struct Outcome {
  enum Kind { notFormed, legal, illegal, ambiguous, needsPromotion };
  Kind kind = notFormed;
  std::string error;  // "" with `move` set when legal
  Move move;
};

Outcome Find(const Position& p, const SanParts& parts, std::string_view shown) {
  const std::vector<Move> legal = LegalMoves(p);
  std::vector<Move> fits;
  bool takesNothing = false;  // a move fits but for the "x" written on it
  for (const Move& m : legal) {
    // Castling is passed over so that "Kg1" cannot castle by way of the king's two-square move.
    if (m.to != parts.to || Upper(p.At(m.from)) != parts.piece || p.IsCastling(m)) continue;
    if (parts.fromFile != 0 && chess::FileOf(m.from) != parts.fromFile - 'a') continue;
    if (parts.fromRank != 0 && chess::RankOf(m.from) != parts.fromRank - '1') continue;
    if (parts.piece == 'P' && (chess::FileOf(m.from) != chess::FileOf(m.to)) != parts.capture) continue;
    // A missing promotion letter rejects nothing here, so a bare "e8" fits all four promotions and
    // is reported below as needing its piece.
    if (parts.promotion != 0 && m.promotion != parts.promotion) continue;
    // The check runs one way: "Nxf3" needs something to take, while "Nf3" also matches a capture.
    // It comes last, so takesNothing means that the "x" was the sole obstacle.
    if (parts.capture && !p.IsCapture(m)) {
      takesNothing = true;
      continue;
    }
    fits.push_back(m);
  }
  Outcome o;
  if (fits.empty()) {
    o.kind = Outcome::illegal;
    o.error = takesNothing ? std::string(shown) + " takes nothing on " + chess::SquareName(parts.to) : NotLegal(shown);
    return o;
  }
  if (fits.size() == 1) {
    o.kind = Outcome::legal;
    o.move = fits.front();
    return o;
  }
  std::vector<std::string> names;
  for (const Move& m : fits) names.push_back(ToSanWithoutCheck(p, m));
  // Only promotions give a pawn move more than one fit.
  if (parts.piece == 'P') {
    o.kind = Outcome::needsPromotion;
    o.error = std::string(shown) + " needs its promotion piece: " + Listed(names);
  } else {
    o.kind = Outcome::ambiguous;
    o.error =
        std::string(shown) + " fits " + CountWord(fits.size()) + " " + PiecesName(parts.piece) + ": " + Listed(names);
  }
  return o;
}

Outcome ReadSan(const Position& p, char piece, std::string_view rest, std::string_view shown) {
  const std::optional<SanParts> parts = ParseSan(piece, rest);
  // A default Outcome is notFormed with an empty error; ReadMove words that refusal itself.
  if (!parts) return {};
  return Find(p, *parts, shown);
}

Outcome ReadCastling(const Position& p, bool kingSide, std::string_view shown) {
  // The king's home is e1 (4) or e8 (60), and castling moves it two squares: from 4 to 6 or to 2.
  const int home = p.WhiteToMove() ? 4 : 60;
  const Move m{home, kingSide ? home + 2 : home - 2};
  Outcome o;
  // The king must be checked for, because a rook or queen on e1 could legally go to g1 and would
  // pass IsLegal alone.
  if (p.At(home) == (p.WhiteToMove() ? 'K' : 'k') && p.IsLegal(m)) {
    o.kind = Outcome::legal;
    o.move = m;
  } else {
    o.kind = Outcome::illegal;
    o.error = NotLegal(shown);
  }
  return o;
}

Outcome ReadCoordinates(const Position& p, std::string_view core, std::string_view shown) {
  std::string lowered(core);
  // Only the promotion letter is lowered, so "e7e8N" reads like "e7e8n".
  if (lowered.size() == 5) lowered[4] = Lower(lowered[4]);
  const std::optional<Move> m = ParseCoordinates(lowered);
  if (!m) return {};
  Outcome o;
  if (p.IsLegal(*m)) {
    o.kind = Outcome::legal;
    // The queen is a probe: if the move is legal with 'q' added, nothing but the promotion piece
    // is missing.
    o.move = *m;
  } else if (m->promotion == 0 && p.IsLegal({m->from, m->to, 'q'})) {
    const std::string base = ToCoordinates(*m);
    o.kind = Outcome::needsPromotion;
    o.error =
        std::string(shown) + " needs its promotion piece: " + Listed({base + "q", base + "r", base + "b", base + "n"});
  } else {
    o.kind = Outcome::illegal;
    o.error = NotLegal(shown);
  }
  return o;
}

// Expects a non-empty `core`, as it looks at the first character without a check. The order of the
// attempts decides how texts that suit several notations are read.
Outcome Read(const Position& p, std::string_view core, std::string_view shown, MoveSyntax syntax) {
  const bool keyboard = syntax == MoveSyntax::keyboard;
  std::string castle(core);
  for (char& c : castle) {
    // Zeros count as the letter O in either syntax, a small "o" just from the keyboard. Length
    // then tells the sides apart: three characters for the king's, five for the queen's.
    if (c == '0' || (keyboard && c == 'o')) c = 'O';
  }
  if (castle == "O-O" || castle == "O-O-O") return ReadCastling(p, castle.size() == 3, shown);

  // Coordinates go before SAN, or "b1c3" would reach the 'b' branch below and be taken for a
  // bishop on the first rank going to c3.
  if (keyboard && (core.size() == 4 || core.size() == 5) && IsFile(core[0]) && IsRank(core[1]) && IsFile(core[2]) &&
      IsRank(core[3]))
    return ReadCoordinates(p, core, shown);

  const char first = core.front();
  if (std::string_view("KQRBN").find(first) != std::string_view::npos) return ReadSan(p, first, core.substr(1), shown);
  // None of these letters names a file, so there is no clash with a pawn move; 'b' does and is
  // handled on its own.
  if (keyboard && std::string_view("kqrn").find(first) != std::string_view::npos)
    return ReadSan(p, Upper(first), core.substr(1), shown);
  if (keyboard && first == 'b') {
    // The b-file pawn first; a bishop when that is no legal move.
    const Outcome pawn = ReadSan(p, 'P', core, shown);
    if (pawn.kind == Outcome::legal || pawn.kind == Outcome::needsPromotion) return pawn;
    const Outcome bishop = ReadSan(p, 'B', core.substr(1), shown);
    if (bishop.kind == Outcome::legal || bishop.kind == Outcome::ambiguous) return bishop;
    // When neither reading works, the pawn's refusal is shown if the text was at least a
    // well-formed pawn move.
    return pawn.kind != Outcome::notFormed ? pawn : bishop;
  }
  return ReadSan(p, 'P', core, shown);
}

}  // namespace

std::string ReadMove(const Position& position, std::string_view text, Move& out, MoveSyntax syntax) {
  const std::string_view trimmed = Trim(text);
  if (trimmed.empty()) return "no move given";
  // Taken before the marks are stripped, so a refusal quotes the move as it was written.
  const std::string shown = ShownText(trimmed);
  std::string_view core = trimmed;
  while (!core.empty() && std::string_view("+#!?").find(core.back()) != std::string_view::npos) core.remove_suffix(1);
  // A text such as "!?" is used up by the stripping, and Read needs at least one character.
  if (core.empty()) return NotAMove(shown);
  const Outcome o = Read(position, core, shown, syntax);
  // Must come before the test of the error: a notFormed Outcome may have an empty one, which would
  // pass as success and store a default move in `out`.
  if (o.kind == Outcome::notFormed) return NotAMove(shown);
  if (o.error.empty()) out = o.move;
  return o.error;
}

}  // namespace rules
