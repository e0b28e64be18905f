/*
 * Answers attack questions by intersecting precomputed masks with the board's piece sets, without
 * changing the board. SEE gathers the attackers of a square once, then lets XRay add a slider when
 * the piece in front of it has captured. The pointers to the board and the tables must be set
 * before a call.
 */
#include "engines/gorvel/gorvelchess/attack.h"

#include <algorithm>
#include <array>

#include "engines/gorvel/gorvelchess/board.h"
#include "engines/gorvel/gorvelchess/magic_moves.h"
#include "engines/gorvel/gorvelchess/move.h"
#include "engines/gorvel/gorvelchess/move_generator.h"
#include "engines/gorvel/gorvelchess/piece_tables.h"

namespace gorvel {

u64 Attack::GetAttackedSquaresBitBoard(int color) const {
  const auto& pieces = board->pieceBB[color];
  const u64 all = board->allPieces;
  // The king's square indexes the table directly, so `color` must have a king on the board.
  u64 attacked = moveGenerator->kingMoves[board->pieceList[color][King][0]];
  auto forEach = [](u64 set, auto&& attacksOf) {
    u64 result = 0;
    while (set) {
      result |= attacksOf(BitBoard::LSB(set));
      set &= set - 1;
    }
    return result;
  };
  attacked |= forEach(pieces[Queen], [&](int s) { return magicMoves->Qmagic(s, all); });
  attacked |= forEach(pieces[Rook], [&](int s) { return magicMoves->Rmagic(s, all); });
  attacked |= forEach(pieces[Bishop], [&](int s) { return magicMoves->Bmagic(s, all); });
  attacked |= forEach(pieces[Knight], [&](int s) { return moveGenerator->knightMoves[s]; });
  attacked |= forEach(pieces[Pawn], [&](int s) { return bitBoard->pawnAttacks[color][s]; });
  return attacked;
}

u64 Attack::GetAttackingDefendingPiecesBitBoard2(int square) const {
  const auto& w = board->pieceBB[White];
  const auto& b = board->pieceBB[Black];
  const u64 all = board->allPieces;
  // Looks outward from `square`: what a bishop there would reach holds the bishops and queens that
  // reach it. Pawn masks are swapped, as a white pawn on `square` looks towards the black pawns
  // attacking it.
  return (magicMoves->Bmagic(square, all) & (w[Queen] | w[Bishop] | b[Queen] | b[Bishop])) |
         (magicMoves->Rmagic(square, all) & (w[Queen] | w[Rook] | b[Queen] | b[Rook])) |
         (moveGenerator->knightMoves[square] & (w[Knight] | b[Knight])) |
         (bitBoard->pawnAttacks[White][square] & b[Pawn]) | (bitBoard->pawnAttacks[Black][square] & w[Pawn]) |
         (moveGenerator->kingMoves[square] & (w[King] | b[King]));
}

int Attack::XRay(int from, int to) const {
  const int d = bitBoard->directions[to][from];
  if (d < 0) return -1;
  const auto& pieces = board->pieceBB[board->squareContent[from].pieceColor];
  const u64 candidates = (pieces[Queen] | (d < 4 ? pieces[Rook] : pieces[Bishop])) & bitBoard->rays[from][d];
  if (candidates == 0) return -1;
  // Picks the candidate nearest to `from`: when from < to the ray runs towards lower squares, so
  // that is the highest bit.
  return from < to ? BitBoard::MSB(candidates) : BitBoard::LSB(candidates);
}

int Attack::SEE(int kind, int from, int to) const {
  constexpr std::array<int, 6> kOrder = {Pawn, Knight, Bishop, Rook, Queen, King};
  const auto& value = evaluator->pieceValue;
  std::array<int, 32> gain{};
  u64 attackers = GetAttackingDefendingPiecesBitBoard2(to);
  // A pawn taken en passant does not stand on `to`, so its value is set directly.
  gain[0] = kind == EnPassant ? value[Pawn] : value[board->squareContent[to].pieceType];
  const int fromType = board->squareContent[from].pieceType;
  int nextVictim = value[fromType];
  attackers &= ~BitBoard::Identity[from];
  if (fromType != King && fromType != Knight) {
    const int behind = XRay(from, to);
    if (behind >= 0) attackers |= BitBoard::Identity[behind];
  }
  int side = board->squareContent[from].pieceColor ^ 1;
  int n = 1;
  while (n < static_cast<int>(gain.size())) {
    int square = -1;
    int type = -1;
    for (int t : kOrder) {
      const u64 candidates = attackers & board->pieceBB[side][t];
      if (candidates) {
        square = BitBoard::LSB(candidates);
        type = t;
        break;
      }
    }
    if (square < 0) break;
    if (type != King && type != Knight) {
      const int behind = XRay(square, to);
      if (behind >= 0) attackers |= BitBoard::Identity[behind];
    }
    gain[n] = nextVictim - gain[n - 1];
    nextVictim = value[type];
    ++n;
    side ^= 1;
    attackers &= ~BitBoard::Identity[square];
  }
  // Works back from the last capture, letting each side stop when going on is worse. With a pawn
  // worth 100 and a rook 500, rook takes guarded pawn gives 100, then 500 - 100 = 400, and finally
  // -max(-100, 400) = -400.
  for (int k = n - 1; k >= 1; --k) gain[k - 1] = -std::max(-gain[k - 1], gain[k]);
  return gain[0];
}

}  // namespace gorvel
