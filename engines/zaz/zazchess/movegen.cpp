// Attack tests, castling rights and the full pseudo-legal move generator.
// The emission order is part of the opening library's format.
#include <cstdlib>

#include "engines/zaz/zazchess/zaz.h"

namespace zaz {

namespace {}  // namespace

// Looks from the target back to the two squares a pawn of `color` would capture from. The occupant
// of `square` plays no part.
bool ZAZ::PawnAttacks(i64 color, i64 square) const {
  const i64 s = square - pawnStep[U(color)];
  const auto pawnAt = [&](i64 q) { return OnBoard(q) && board[U(q)].piece == PAWN && board[U(q)].color == color; };
  return pawnAt(s - 1) || pawnAt(s + 1);
}

// Tests lines and blockers only; it trusts the caller that `piece` stands on `from`.
bool ZAZ::PieceAttacks(i64 piece, i64 color, i64 from, i64 to) const {
  if (piece == PAWN) return std::abs(to - from - pawnStep[U(color)]) == 1;
  // Adding 120 keeps the index positive, as square differences run from -119 to 119.
  const ATTACKTABTYPE& e = attackTable[U(to - from + 120)];
  if ((e.attackers & pieceBit[U(piece)]) == 0) return false;
  if (piece == KING || piece == KNIGHT) return true;
  // Walks the squares strictly between the two, so whatever stands on `to` does not matter.
  for (i64 sq = from + e.step; sq != to; sq += e.step)
    if (board[U(sq)].piece != EMPTY) return false;
  return true;
}

// Pawns are found through the board, the other pieces through their slots, down to the king in
// slot 0.
bool ZAZ::Attacks(i64 color, i64 square) const {
  if (PawnAttacks(color, square)) return true;
  const auto& tab = pieceTab[U(color)];
  for (i64 i = lastOfficer[U(color)]; i >= 0; --i) {
    const PIECETAB& p = tab[U(i)];
    // Emptied slots remain within the range and must be passed over.
    if (p.ipiece == EMPTY) continue;
    if (p.ipiece == PAWN) {
      // A pawn left in the officer range by a promotion taken back.
      if (std::abs(square - p.isquare - pawnStep[U(color)]) == 1) return true;
    } else if (PieceAttacks(p.ipiece, color, p.isquare, square)) {
      return true;
    }
  }
  return false;
}

// Returns bit 1 for the long and bit 2 for the short right, worked out afresh from the move stack,
// as no rights are stored.
i64 ZAZ::CalcCastling(i64 color) const {
  const i64 base = color == WHITE ? 0 : 112;
  const BOARDTYPE& king = board[U(base + 4)];
  if (king.piece != KING || king.color != color) return 0;
  // A piece at home that ever left came back by a move ending there.
  bool longRook = true;
  bool shortRook = true;
  // Moves of both colours count, so a capture on a rook's home square ends that right as well. The
  // scan stops at the empty record at the bottom.
  for (i64 i = stackIndex - 1; i >= 0 && moveStack[U(i)].movpiece != EMPTY; --i) {
    const i64 to = moveStack[U(i)].tosquare;
    if (to == base + 4) return 0;
    if (to == base) longRook = false;
    if (to == base + 7) shortRook = false;
  }
  // A rook that left and has not returned shows up in no scanned target, so the board must confirm
  // it is there.
  const auto rookAt = [&](i64 sq) { return board[U(sq)].piece == ROOK && board[U(sq)].color == color; };
  i64 result = 0;
  if (longRook && rookAt(base)) result |= 1;
  if (shortRook && rookAt(base + 7)) result |= 2;
  return result;
}

// Decides whether a single move fits the current position without generating the list. Apart from
// castling it does not look at the safety of the king.
bool ZAZ::KillMovGen(const MOVETYPE& move) const {
  if (move.special && move.movpiece == KING) {
    const i64 needed = move.fromsquare < move.tosquare ? 2 : 1;
    if ((CalcCastling(player) & needed) == 0) return false;
    const i64 half = (move.fromsquare + move.tosquare) / 2;
    if (board[U(move.tosquare)].piece != EMPTY || board[U(half)].piece != EMPTY) return false;
    // On the long side the rook also crosses the b-file square, which must be empty but may be
    // attacked.
    if (needed == 1 && board[U(move.tosquare - 1)].piece != EMPTY) return false;
    // The king may not start on, cross or land on an attacked square.
    return !Attacks(opponent, move.fromsquare) && !Attacks(opponent, move.tosquare) && !Attacks(opponent, half);
  }
  if (move.special && move.movpiece == PAWN) {
    const MOVETYPE& pre = moveStack[U(stackIndex - 1)];
    const BOARDTYPE& from = board[U(move.fromsquare)];
    // The previous move must be a double pawn step, and the target is the square it skipped: a
    // step from 20 to 52 gives 36.
    return pre.movpiece == PAWN && std::abs(pre.tosquare - pre.fromsquare) >= 32 && from.piece == PAWN &&
           from.color == player && move.tosquare == (pre.tosquare + pre.fromsquare) / 2;
  }
  // A promotion is tested as the pawn move it comes from.
  const i64 mover = move.special ? PAWN : move.movpiece;
  const BOARDTYPE& from = board[U(move.fromsquare)];
  const BOARDTYPE& to = board[U(move.tosquare)];
  if (from.piece != mover || from.color != player) return false;
  // The stated victim must be exactly what stands there now, so a quiet move needs an empty
  // target.
  if (to.piece != move.captured) return false;
  if (move.captured != EMPTY && to.color != opponent) return false;
  if (mover == PAWN) {
    if (std::abs(move.tosquare - move.fromsquare) < 32) return true;
    // Only a double step gets here, and the square it skips must be empty.
    return board[U((move.tosquare + move.fromsquare) / 2)].piece == EMPTY;
  }
  return PieceAttacks(mover, player, move.fromsquare, move.tosquare);
}

void ZAZ::Generate() {
  // Unreachable with at most 16 pieces a side; keeps a bad set-up in bounds.
  if (genCount + 1 >= static_cast<i64>(genList.size())) return;
  // Incremented before storing, so the list starts at 1 and genCount is the index of its last
  // move.
  genCount += 1;
  genList[U(genCount)] = Next;
}

// Hands out the list in order and yields emptyMove once it is used up.
void ZAZ::ReadNext() {
  if (genRead < genCount) {
    genRead += 1;
    Next = genList[U(genRead)];
  } else {
    Next = emptyMove;
  }
}

// Emits queen, rook, bishop, knight in that order. It leaves Next.movpiece at KNIGHT, so whoever
// goes on using Next must set it again.
void ZAZ::PawnPromotionGen() {
  Next.special = true;
  for (i64 p = QUEEN; p <= KNIGHT; ++p) {
    Next.movpiece = p;
    Generate();
  }
  Next.special = false;
}

// Emits the captures on Next.tosquare, which the caller must set to a square holding an enemy
// piece. Pawns come first, then the officers from the highest slot down to the king.
void ZAZ::CapMovGen() {
  const i64 t = Next.tosquare;
  Next.special = false;
  Next.captured = board[U(t)].piece;
  Next.movpiece = PAWN;
  const i64 behind = t - pawnStep[U(player)];
  for (const i64 s : {behind - 1, behind + 1}) {
    if (!OnBoard(s) || board[U(s)].piece != PAWN || board[U(s)].color != player) continue;
    Next.fromsquare = s;
    // Squares 0 to 7 and 112 to 119 are the two end ranks, where a pawn must promote.
    if (t < 8 || t > 111) {
      PawnPromotionGen();
    } else {
      Next.movpiece = PAWN;
      Generate();
    }
  }
  const auto& tab = pieceTab[U(player)];
  for (i64 i = lastOfficer[U(player)]; i >= 0; --i) {
    const i64 p = tab[U(i)].ipiece;
    const i64 f = tab[U(i)].isquare;
    // A pawn in the officer range was already found through the board above; taking it here would
    // list its capture twice.
    if (p == EMPTY || p == PAWN) continue;
    if (!PieceAttacks(p, player, f, t)) continue;
    Next.fromsquare = f;
    Next.movpiece = p;
    Generate();
  }
}

// Emits the moves to empty squares for the piece on Next.fromsquare, which the caller sets.
void ZAZ::NonCapMovGen() {
  const i64 f = Next.fromsquare;
  Next.special = false;
  Next.movpiece = board[U(f)].piece;
  Next.captured = EMPTY;
  const auto emit = [&](i64 t) {
    Next.tosquare = t;
    Generate();
  };
  switch (Next.movpiece) {
    case PAWN: {
      const i64 t = f + pawnStep[U(player)];
      Next.tosquare = t;
      if (board[U(t)].piece != EMPTY) return;
      if (t < 8 || t > 111) {
        PawnPromotionGen();
        return;
      }
      Generate();
      // This matches both pawn start ranks, but a pawn on the far one has already returned as a
      // promotion, so only the mover's own start rank gets here.
      if (f < 24 || f > 95) {
        // For a pawn on 20 with t = 36 this gives 52.
        const i64 t2 = 2 * t - f;
        if (board[U(t2)].piece == EMPTY) emit(t2);
      }
      return;
    }
    case KNIGHT:
      for (i64 i = 7; i >= 0; --i) {
        const i64 t = f + knightSteps[U(i)];
        if (OnBoard(t) && board[U(t)].piece == EMPTY) emit(t);
      }
      return;
    case KING:
      for (i64 i = 7; i >= 0; --i) {
        const i64 t = f + directions[U(i)];
        if (OnBoard(t) && board[U(t)].piece == EMPTY) emit(t);
      }
      return;
    case QUEEN:
    case ROOK:
    case BISHOP: {
      // Directions 3 to 0 serve the rook, 7 to 4 the bishop and 7 to 0 the queen. A ray ends
      // before the first occupied square, as captures are emitted elsewhere.
      const i64 first = Next.movpiece == ROOK ? 3 : 7;
      const i64 last = Next.movpiece == BISHOP ? 4 : 0;
      for (i64 i = first; i >= last; --i) {
        const i64 d = directions[U(i)];
        for (i64 t = f + d; OnBoard(t) && board[U(t)].piece == EMPTY; t += d) emit(t);
      }
      return;
    }
    default:
      return;
  }
}

// Fills the list with captures, castling, quiet moves and en passant, in that order, and resets
// the read position for ReadNext. The moves are pseudo-legal; IsLegal settles whether the king is
// left attacked.
void ZAZ::InitMovGen() {
  Next = emptyMove;
  genCount = 0;
  genRead = 0;
  // Captures, by victim in the opponent's slot order (the king never is one).
  const auto& victims = pieceTab[U(opponent)];
  for (i64 v = 1; v <= lastPiece[U(opponent)]; ++v) {
    if (victims[U(v)].ipiece == EMPTY) continue;
    Next.tosquare = victims[U(v)].isquare;
    CapMovGen();
  }
  // Set again here because CapMovGen clears `special` and changes the moving piece.
  Next.special = true;
  Next.movpiece = KING;
  Next.captured = EMPTY;
  for (const CSTPE& c : castlingMoves[U(player)]) {
    Next.tosquare = c.kingto;
    Next.fromsquare = c.kingfrom;
    if (KillMovGen(Next)) Generate();
  }
  const auto& movers = pieceTab[U(player)];
  // Runs down to slot 0, so the king's quiet moves come last.
  for (i64 i = lastPiece[U(player)]; i >= 0; --i) {
    if (movers[U(i)].ipiece == EMPTY) continue;
    Next.fromsquare = movers[U(i)].isquare;
    NonCapMovGen();
  }
  const MOVETYPE pre = moveStack[U(stackIndex - 1)];
  if (pre.movpiece == PAWN && std::abs(pre.tosquare - pre.fromsquare) > 31) {
    Next.special = true;
    Next.movpiece = PAWN;
    Next.captured = EMPTY;
    Next.tosquare = (pre.tosquare + pre.fromsquare) / 2;
    // Only a pawn directly beside the one that just stepped can take it. At the a- or h-file one
    // of these squares is off the board.
    for (const i64 s : {pre.tosquare - 1, pre.tosquare + 1}) {
      if (!OnBoard(s)) continue;
      Next.fromsquare = s;
      if (KillMovGen(Next)) Generate();
    }
  }
}

// Makes the move, tests the king and takes the move back, so the test must sit between the two
// calls.
bool ZAZ::IsLegal(const MOVETYPE& move) {
  Perform(move, false);
  const bool legal = !KingAttacked();
  Perform(move, true);
  return legal;
}

}  // namespace zaz
