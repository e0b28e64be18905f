/*
 * Wraps a chess::FenPosition, answers questions about it and derives the next position from a
 * move. FEN text and attacks are left to the chess functions, and legality is a search through
 * LegalMoves. After copies the position, asks the unchanged original what kind of move it is, and
 * then edits the copy.
 */
#include "app/rules/position.h"

#include <cctype>
#include <cstdlib>

#include "app/rules/legal_moves.h"
#include "engines/common/square_name.h"

namespace rules {

namespace {

constexpr const char* kStartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

char Upper(char piece) { return static_cast<char>(std::toupper(static_cast<unsigned char>(piece))); }

}  // namespace

Position::Position() { chess::ReadFen(kStartFen, p_); }

std::string Position::FromFen(const std::string& text, Position& out) {
  chess::FenPosition p;
  std::string error = chess::ReadFen(text, p);
  if (error.empty()) out.p_ = p;
  return error;
}

std::string Position::Fen() const { return chess::WriteFen(p_); }

bool Position::CanCastle(bool white, bool kingSide) const {
  if (white) return kingSide ? p_.whiteShortCastle : p_.whiteLongCastle;
  return kingSide ? p_.blackShortCastle : p_.blackLongCastle;
}

int Position::KingSquare(bool white) const {
  const char king = white ? 'K' : 'k';
  for (int sq = 0; sq < 64; ++sq)
    if (p_.At(sq) == king) return sq;
  // With no such king this gives -1, which InCheck treats as not in check.
  return -1;
}

bool Position::InCheck() const {
  const int king = KingSquare(p_.whiteToMove);
  return king >= 0 && Attacked(king, !p_.whiteToMove);
}

bool Position::IsLegal(const Move& move) const {
  for (const Move& m : LegalMoves(*this))
    if (m == move) return true;
  return false;
}

bool Position::IsPawnMove(const Move& move) const { return Upper(At(move.from)) == 'P'; }

bool Position::IsEnPassant(const Move& move) const {
  // A pawn changes file only to capture. Without an en-passant square the field is -1, which
  // matches no target.
  return IsPawnMove(move) && move.to == p_.enPassant && chess::FileOf(move.from) != chess::FileOf(move.to);
}

bool Position::IsCapture(const Move& move) const { return At(move.to) != '.' || IsEnPassant(move); }

bool Position::IsCastling(const Move& move) const {
  // Other king moves change the index by 1, 7, 8 or 9, so a difference of 2 is castling.
  return Upper(At(move.from)) == 'K' && std::abs(move.to - move.from) == 2;
}

Position Position::After(const Move& move) const {
  Position next = *this;
  chess::FenPosition& n = next.p_;
  const char piece = At(move.from);
  const bool white = p_.whiteToMove;
  const bool pawn = IsPawnMove(move);
  const bool capture = IsCapture(move);

  // The pawn taken stands behind the target: White's e5 to d6 is 36 to 43 and clears 35, d5.
  if (IsEnPassant(move)) n.squares[static_cast<std::size_t>(move.to + (white ? -8 : 8))] = '.';
  if (IsCastling(move)) {
    const bool kingSide = move.to > move.from;
    // White's king going 4 to 6 brings the rook from 7 to 5; going 4 to 2 brings it from 0 to 3.
    const int rookFrom = kingSide ? move.from + 3 : move.from - 4;
    const int rookTo = kingSide ? move.from + 1 : move.from - 1;
    n.squares[static_cast<std::size_t>(rookTo)] = n.squares[static_cast<std::size_t>(rookFrom)];
    n.squares[static_cast<std::size_t>(rookFrom)] = '.';
  }
  char placed = piece;
  const int lastRank = white ? 7 : 0;
  if (pawn && chess::RankOf(move.to) == lastRank) {
    const char letter = move.promotion != 0 ? move.promotion : 'q';
    placed = white ? Upper(letter) : letter;
  }
  n.squares[static_cast<std::size_t>(move.to)] = placed;
  n.squares[static_cast<std::size_t>(move.from)] = '.';

  // A right goes with the king or rook that leaves its home square, or with
  // the rook taken there.
  for (const int sq : {move.from, move.to}) {
    if (sq == 4) n.whiteShortCastle = n.whiteLongCastle = false;
    if (sq == 60) n.blackShortCastle = n.blackLongCastle = false;
    if (sq == 0) n.whiteLongCastle = false;
    if (sq == 7) n.whiteShortCastle = false;
    if (sq == 56) n.blackLongCastle = false;
    if (sq == 63) n.blackShortCastle = false;
  }
  // A double step differs by 16: e2 to e4 is 12 to 28 and gives 20, e3. Any other move clears the
  // square, so the right lasts one move.
  n.enPassant = pawn && std::abs(move.to - move.from) == 16 ? (move.from + move.to) / 2 : -1;
  n.halfMoveClock = pawn || capture ? 0 : p_.halfMoveClock + 1;
  // A full move ends with Black's turn, so the number rises only then.
  if (!white) n.fullMoveNumber += 1;
  n.whiteToMove = !white;
  return next;
}

}  // namespace rules
