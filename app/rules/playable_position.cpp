/*
 * Refuses start positions whose material or half-move clock no game could have produced.
 * ReadPlayableFen lets Position::FromFen check the text first, then weighs each side's extra
 * pieces against its missing pawns, then looks at the clock; the first failure is returned. The
 * position is read into a local and copied out last, which is what leaves the caller's untouched
 * on a refusal.
 */
#include "app/rules/playable_position.h"

#include <algorithm>

#include "engines/common/square_name.h"

namespace rules {

namespace {

// Pieces that only a promotion can have given the side: beyond one queen,
// two rooks, two knights and one bishop on each colour of square.
int PromotedPieces(const Position& p, bool white) {
  int queens = 0, rooks = 0, knights = 0, lightBishops = 0, darkBishops = 0;
  for (int sq = 0; sq < 64; ++sq) {
    const char c = p.At(sq);
    if (c == '.' || (c >= 'A' && c <= 'Z') != white) continue;
    switch (c | 0x20) {
      case 'q':
        ++queens;
        break;
      case 'r':
        ++rooks;
        break;
      case 'n':
        ++knights;
        break;
      case 'b':
        // Bishops are counted by square colour since one never changes it: two on dark squares
        // mean one promotion.
        ++((chess::FileOf(sq) + chess::RankOf(sq)) % 2 == 0 ? darkBishops : lightBishops);
        break;
      default:
        break;
    }
  }
  // Each kind is held at zero on its own, so a lost rook does not make up for a second queen.
  return std::max(0, queens - 1) + std::max(0, rooks - 2) + std::max(0, knights - 2) + std::max(0, lightBishops - 1) +
         std::max(0, darkBishops - 1);
}

int Pawns(const Position& p, bool white) {
  const char pawn = white ? 'P' : 'p';
  int n = 0;
  for (int sq = 0; sq < 64; ++sq) n += p.At(sq) == pawn ? 1 : 0;
  return n;
}

std::string Plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

std::string ReadPlayableFen(const std::string& fen, Position& out) {
  Position p;
  if (std::string error = Position::FromFen(fen, p); !error.empty()) return error;
  for (const bool white : {true, false}) {
    const int promoted = PromotedPieces(p, white);
    const int missingPawns = 8 - Pawns(p, white);
    // Two queens with eight pawns are refused (1 > 0); with seven pawns they pass (1 > 1 fails).
    if (promoted > missingPawns)
      return std::string(white ? "White" : "Black") + " has " + Plural(promoted, "piece", "pieces") +
             " beyond its starting set but only " + Plural(missingPawns, "missing pawn", "missing pawns") +
             " that could have promoted";
  }
  if (p.HalfMoveClock() > kMaxStartHalfMoveClock)
    return "the half-move clock " + std::to_string(p.HalfMoveClock()) + " is past " +
           std::to_string(kMaxStartHalfMoveClock) + ": the 75-move rule would already have ended the game";
  out = p;
  return "";
}

}  // namespace rules
