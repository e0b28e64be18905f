/*
 * Builds a move's SAN from the board and the list of legal moves. The public functions first make
 * sure the move is in that list and return "" if not; Written then gives the body, and ToSan plays
 * the move to see whether a check or mate sign belongs after it.
 */
#include "app/rules/san.h"

#include <cctype>
#include <vector>

#include "app/rules/legal_moves.h"
#include "engines/common/square_name.h"

namespace rules {

namespace {

std::string Written(const Position& p, const Move& move, const std::vector<Move>& legal) {
  if (p.IsCastling(move)) return move.to > move.from ? "O-O" : "O-O-O";
  const char piece = p.At(move.from);
  const char type = static_cast<char>(std::toupper(static_cast<unsigned char>(piece)));
  const std::string to = chess::SquareName(move.to);
  if (type == 'P') {
    std::string s;
    if (p.IsCapture(move)) s += {static_cast<char>('a' + chess::FileOf(move.from)), 'x'};
    s += to;
    if (move.promotion != 0) s += {'=', static_cast<char>(std::toupper(static_cast<unsigned char>(move.promotion)))};
    return s;
  }
  bool rival = false;
  bool sameFile = false;
  bool sameRank = false;
  for (const Move& o : legal) {
    // Rivals come from the legal moves, so a pinned piece that cannot go there forces no extra
    // letter.
    if (o.to != move.to || o.from == move.from || p.At(o.from) != piece) continue;
    rival = true;
    sameFile = sameFile || chess::FileOf(o.from) == chess::FileOf(move.from);
    sameRank = sameRank || chess::RankOf(o.from) == chess::RankOf(move.from);
  }
  std::string s(1, type);
  if (rival) {
    // Knights on b1 and f3 that both reach d2 differ in file, so the file is enough: Nbd2. Rooks
    // on a1 and a5 share it, so the move to a3 is R1a3.
    const std::string from = chess::SquareName(move.from);
    if (!sameFile)
      s += from[0];
    else if (!sameRank)
      s += from[1];
    else
      s += from;
  }
  if (p.IsCapture(move)) s += 'x';
  return s + to;
}

bool Contains(const std::vector<Move>& moves, const Move& move) {
  for (const Move& m : moves)
    if (m == move) return true;
  return false;
}

}  // namespace

std::string ToSanWithoutCheck(const Position& position, const Move& move) {
  const std::vector<Move> legal = LegalMoves(position);
  return Contains(legal, move) ? Written(position, move, legal) : "";
}

std::string ToSan(const Position& position, const Move& move) { return ToSan(position, move, LegalMoves(position)); }

std::string ToSan(const Position& position, const Move& move, const std::vector<Move>& legal) {
  if (!Contains(legal, move)) return "";
  std::string s = Written(position, move, legal);
  const Position next = position.After(move);
  // The turn has passed, so InCheck asks about the opponent; no legal reply makes it mate.
  if (next.InCheck()) s += LegalMoves(next).empty() ? '#' : '+';
  return s;
}

}  // namespace rules
