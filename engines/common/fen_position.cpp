/*
 * Converts between FEN text and a FenPosition and answers whether a square is attacked. ReadFen
 * fills a local position through a chain of checks, each returning its reason at once: placement,
 * kings and piece counts, side to move, castling, en passant, clocks, and last the check on the
 * side not to move. Later checks rely on earlier ones, so the order must hold: the en-passant test
 * needs the side to move, and the final one needs both king squares. WriteFen goes the other way
 * and tests nothing, though it limits the clocks.
 */
#include "engines/common/fen_position.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string_view>
#include <vector>

#include "engines/common/square_name.h"

namespace chess {

namespace {

constexpr std::string_view kPieceLetters = "PNBRQKpnbrqk";

bool IsWhite(char piece) { return std::isupper(static_cast<unsigned char>(piece)) != 0; }

// Non-negative decimal number of at most `limit`; -1 otherwise.
int ParseCount(const std::string& s, int limit) {
  // Nine digits reach at most 999999999, which a 32-bit int holds, so v cannot overflow below.
  // Leading zeros count towards the nine.
  if (s.empty() || s.size() > 9) return -1;
  int v = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v <= limit ? v : -1;
}

// The placement field, rank 8 first; "" or the reason. The ranks are
// counted first, so that a text with a rank too many or too few is refused
// as such and not for what its pieces would be on a board of other ranks.
std::string ReadPlacement(const std::string& field, std::array<char, 64>& squares) {
  // One rank is there from the start, so seven slashes make eight ranks, and a doubled slash
  // leaves an empty one that is refused later for its 0 squares.
  std::vector<std::string> ranks(1);
  for (const char c : field) {
    if (c == '/') {
      ranks.emplace_back();
    } else {
      ranks.back() += c;
    }
  }
  if (ranks.size() != 8)
    return "FEN placement has " + std::to_string(ranks.size()) + (ranks.size() == 1 ? " rank" : " ranks") + ", not 8";
  squares.fill('.');
  for (int rank = 7; rank >= 0; --rank) {
    const std::string name = "rank " + std::to_string(rank + 1);
    int file = 0;
    for (const char c : ranks[static_cast<std::size_t>(7 - rank)]) {
      if (c >= '1' && c <= '8') {
        file += c - '0';
      } else if (c >= '0' && c <= '9') {
        return name + " has the empty-square count '" + c + "', not 1 to 8";
      } else if (kPieceLetters.find(c) == std::string_view::npos) {
        return std::string("bad piece letter '") + c + "'";
      } else {
        // A ninth piece must not be stored: SquareAt(8, 7) is 64, past the array, and on lower
        // ranks it would land on the a-file of the rank above. The count still rises, so the test
        // below refuses the rank.
        if (file < 8) {
          if ((c == 'P' || c == 'p') && (rank == 0 || rank == 7)) return "pawn on the first or last rank";
          squares[static_cast<std::size_t>(SquareAt(file, rank))] = c;
        }
        file += 1;
      }
      if (file > 8) return name + " has more than 8 squares";
    }
    if (file != 8) return name + " has " + std::to_string(file) + " squares, not 8";
  }
  return "";
}

// Off-board coordinates give false, so callers can add offsets without testing the edges first.
bool PieceAt(const FenPosition& p, int file, int rank, char piece) {
  return file >= 0 && file < 8 && rank >= 0 && rank < 8 && p.At(SquareAt(file, rank)) == piece;
}

}  // namespace

// Searches outward from the square for an attacker of each kind. What stands on the square itself
// is not looked at, and pins are not considered.
bool Attacked(const FenPosition& p, int square, bool byWhite) {
  const auto own = [byWhite](char upper) {
    return byWhite ? upper : static_cast<char>(std::tolower(static_cast<unsigned char>(upper)));
  };
  const int f = FileOf(square);
  const int r = RankOf(square);
  // A pawn attacks from the rank behind the square, seen from its side.
  const int pawnRank = byWhite ? r - 1 : r + 1;
  if (PieceAt(p, f - 1, pawnRank, own('P')) || PieceAt(p, f + 1, pawnRank, own('P'))) return true;
  static constexpr int kKnight[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
  for (const auto& d : kKnight)
    if (PieceAt(p, f + d[0], r + d[1], own('N'))) return true;
  static constexpr int kLines[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  for (int i = 0; i < 8; ++i) {
    // The first four directions are the rook's and the rest the bishop's, so the order of kLines
    // matters.
    const char slider = i < 4 ? own('R') : own('B');
    const int df = kLines[i][0];
    const int dr = kLines[i][1];
    if (PieceAt(p, f + df, r + dr, own('K'))) return true;
    for (int x = f + df, y = r + dr; x >= 0 && x < 8 && y >= 0 && y < 8; x += df, y += dr) {
      const char c = p.At(SquareAt(x, y));
      // Empty squares let the ray go on; the first piece met either attacks along it or blocks
      // whatever is behind.
      if (c == '.') continue;
      if (c == slider || c == own('Q')) return true;
      break;
    }
  }
  return false;
}

std::string ReadFen(const std::string& text, FenPosition& out) {
  std::istringstream in(text);
  std::vector<std::string> fields;
  for (std::string f; in >> f;) fields.push_back(f);
  if (fields.size() != 4 && fields.size() != 6)
    return "FEN needs 4 or 6 fields, found " + std::to_string(fields.size());

  FenPosition p;
  if (std::string error = ReadPlacement(fields[0], p.squares); !error.empty()) return error;
  int kingSquare[2] = {-1, -1};  // white, black
  for (const bool white : {true, false}) {
    const std::string side = white ? "White" : "Black";
    int kings = 0;
    int pieces = 0;
    for (int sq = 0; sq < 64; ++sq) {
      const char c = p.At(sq);
      // IsWhite is false for '.', so without the first test empty squares would count as Black's.
      if (c == '.' || IsWhite(c) != white) continue;
      ++pieces;
      if (c == 'K' || c == 'k') {
        ++kings;
        kingSquare[white ? 0 : 1] = sq;
      }
    }
    if (kings != 1) return side + (kings == 0 ? " has no king" : " has more than one king");
    if (pieces > 16) return side + " has more than 16 pieces";
  }

  if (fields[1] != "w" && fields[1] != "b") return "side to move must be w or b";
  p.whiteToMove = fields[1] == "w";

  // Castling rights: a subset of KQkq whose king and rook stand at home.
  if (fields[2] != "-") {
    for (const char c : fields[2]) {
      bool* right = nullptr;
      switch (c) {
        case 'K':
          right = &p.whiteShortCastle;
          break;
        case 'Q':
          right = &p.whiteLongCastle;
          break;
        case 'k':
          right = &p.blackShortCastle;
          break;
        case 'q':
          right = &p.blackLongCastle;
          break;
        default:
          return std::string("bad castling letter '") + c + "'";
      }
      // Rights are taken in any order, but a flag already set shows a repeated letter, as in "KK".
      if (*right) return std::string("castling letter '") + c + "' given twice";
      const bool white = c == 'K' || c == 'Q';
      const int rank = white ? 0 : 7;
      const int rookFile = c == 'K' || c == 'k' ? 7 : 0;
      if (!PieceAt(p, 4, rank, white ? 'K' : 'k') || !PieceAt(p, rookFile, rank, white ? 'R' : 'r'))
        return std::string("castling right '") + c + "' without king and rook at home";
      *right = true;
    }
  }

  // En passant: the square the other side's pawn just passed over.
  if (fields[3] != "-") {
    // With White to move, "e6" needs a black pawn on e5, and e6 and e7 empty since the pawn came
    // through them. A result of -1 is tested first, so no board lookup runs on it. Whether a pawn
    // can capture there is not asked.
    const int ep = ParseSquare(fields[3]);
    const int wantRank = p.whiteToMove ? 5 : 2;
    const int forward = p.whiteToMove ? -1 : 1;  // from the square towards the pawn
    if (ep < 0 || RankOf(ep) != wantRank || p.At(ep) != '.' || !PieceAt(p, FileOf(ep), wantRank - forward, '.') ||
        !PieceAt(p, FileOf(ep), wantRank + forward, p.whiteToMove ? 'p' : 'P'))
      return "impossible en-passant square '" + fields[3] + "'";
    p.enPassant = ep;
  }

  if (fields.size() == 6) {
    // A four-field text skips this block and keeps the defaults 0 and 1.
    p.halfMoveClock = ParseCount(fields[4], kMaxHalfMoveClock);
    p.fullMoveNumber = ParseCount(fields[5], kMaxFullMoveNumber);
    if (p.halfMoveClock < 0) return "bad half-move clock '" + fields[4] + "'";
    if (p.fullMoveNumber < 0) return "bad full-move number '" + fields[5] + "'";
    if (p.fullMoveNumber == 0) p.fullMoveNumber = 1;
    // A pawn move resets the half-move clock, so right after a double step it can only be 0.
    if (p.enPassant >= 0 && p.halfMoveClock != 0) return "en-passant square with a half-move clock of " + fields[4];
  }

  // The side that just moved may not stand in check.
  const bool otherIsWhite = !p.whiteToMove;
  if (Attacked(p, kingSquare[otherIsWhite ? 0 : 1], p.whiteToMove))
    return std::string(otherIsWhite ? "White" : "Black") + ", not to move, is in check";

  out = p;
  return "";
}

std::string WriteFen(const FenPosition& p) {
  std::string s;
  for (int rank = 7; rank >= 0; --rank) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      const char c = p.At(SquareAt(file, rank));
      if (c == '.') {
        ++empty;
        continue;
      }
      // A run is at most 8, so one digit is enough. A lone pawn on the e-file gives "4P3", with
      // the 3 added after the loop over the files.
      if (empty > 0) s += static_cast<char>('0' + empty);
      empty = 0;
      s += c;
    }
    if (empty > 0) s += static_cast<char>('0' + empty);
    if (rank > 0) s += '/';
  }
  s += p.whiteToMove ? " w " : " b ";
  std::string castling;
  if (p.whiteShortCastle) castling += 'K';
  if (p.whiteLongCastle) castling += 'Q';
  if (p.blackShortCastle) castling += 'k';
  if (p.blackLongCastle) castling += 'q';
  s += castling.empty() ? "-" : castling;
  s += ' ';
  s += p.enPassant >= 0 ? SquareName(p.enPassant) : "-";
  s += ' ' + std::to_string(std::clamp(p.halfMoveClock, 0, kMaxHalfMoveClock));
  s += ' ' + std::to_string(std::clamp(p.fullMoveNumber, 1, kMaxFullMoveNumber));
  return s;
}

}  // namespace chess
