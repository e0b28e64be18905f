// Perft: legal move paths. Legality comes from the pins and checks against
// the own king, found once per position, instead of making every move; the
// last ply is counted without generating its moves.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "engines/zaz/zazchess/zaz.h"

namespace zaz {

namespace {

// What can make a pseudo-legal move of the side to move illegal.
struct KingSafety {
  i64 king = 0;
  i64 checkers = 0;
  // The first checker; checkStep is the line from the king to it, 0 for a
  // knight or a pawn (which cannot be blocked).
  i64 checkSquare = -1;
  i64 checkStep = 0;
  // Per square: the direction from the king of the line its piece is pinned
  // on, 0 when not pinned.
  std::array<std::int8_t, 120> pin{};
};

bool SlidesAlong(i64 piece, i64 directionIndex) {
  return piece == QUEEN || (piece == ROOK && directionIndex < 4) || (piece == BISHOP && directionIndex >= 4);
}

KingSafety FindKingSafety(const ZAZ& z) {
  KingSafety s;
  const i64 me = z.player;
  const i64 them = z.opponent;
  const auto& b = z.board;
  s.king = z.pieceTab[U(me)][0].isquare;
  const auto addChecker = [&](i64 square, i64 step) {
    if (s.checkers++ > 0) return;
    s.checkSquare = square;
    s.checkStep = step;
  };
  const i64 ahead = s.king + pawnStep[U(me)];
  for (const i64 q : {ahead - 1, ahead + 1})
    if (OnBoard(q) && b[U(q)].piece == PAWN && b[U(q)].color == them) addChecker(q, 0);
  for (const i64 k : knightSteps) {
    const i64 q = s.king + k;
    if (OnBoard(q) && b[U(q)].piece == KNIGHT && b[U(q)].color == them) addChecker(q, 0);
  }
  for (i64 i = 0; i < 8; ++i) {
    const i64 d = directions[U(i)];
    i64 q = s.king + d;
    while (OnBoard(q) && b[U(q)].piece == EMPTY) q += d;
    if (!OnBoard(q)) continue;
    if (b[U(q)].color == them) {
      if (SlidesAlong(b[U(q)].piece, i)) addChecker(q, d);
      continue;
    }
    // An own piece: pinned when the next piece on the line is an enemy
    // slider of that line.
    i64 r = q + d;
    while (OnBoard(r) && b[U(r)].piece == EMPTY) r += d;
    if (OnBoard(r) && b[U(r)].color == them && SlidesAlong(b[U(r)].piece, i)) s.pin[U(q)] = static_cast<std::int8_t>(d);
  }
  return s;
}

// With one checker: `to` takes it or, for a slider, blocks its line.
bool AnswersCheck(const ZAZ& z, const KingSafety& s, i64 to) {
  if (to == s.checkSquare) return true;
  if (s.checkStep == 0) return false;
  const i64 diff = to - s.king;
  return z.attackTable[U(diff + 120)].step == s.checkStep && std::abs(diff) < std::abs(s.checkSquare - s.king);
}

// A pinned piece may only move along the line of its pin.
bool KeepsPin(const ZAZ& z, const KingSafety& s, i64 from, i64 to) {
  const i64 d = s.pin[U(from)];
  return d == 0 || z.attackTable[U(to - s.king + 120)].step == d;
}

// The king may go to `to`; it is lifted off its square first so that a
// slider checking it along a line also covers the squares behind it.
bool KingMayGo(ZAZ& z, const KingSafety& s, i64 to) {
  BOARDTYPE& k = z.board[U(s.king)];
  k.piece = EMPTY;
  const bool attacked = z.Attacks(z.opponent, to);
  k.piece = KING;
  return !attacked;
}

// A move InitMovGen generated is legal.
bool Legal(ZAZ& z, const KingSafety& s, const MOVETYPE& m) {
  if (m.special && m.movpiece == KING) return true;  // castling is generated only when legal
  // En passant takes two pieces off one rank: tested by making it.
  if (m.special && m.movpiece == PAWN) return z.IsLegal(m);
  if (m.fromsquare == s.king) return KingMayGo(z, s, m.tosquare);
  if (s.checkers > 1 || !KeepsPin(z, s, m.fromsquare, m.tosquare)) return false;
  return s.checkers == 0 || AnswersCheck(z, s, m.tosquare);
}

// The number of legal moves of the side to move, counted as InitMovGen
// would generate them (a promotion counts four) without emitting them.
i64 CountLegalMoves(ZAZ& z) {
  const KingSafety s = FindKingSafety(z);
  const i64 me = z.player;
  const i64 them = z.opponent;
  auto& b = z.board;
  // A target square for a capture or a quiet move; the enemy king is never
  // generated as a victim.
  const auto open = [&](i64 t) { return b[U(t)].piece == EMPTY || (b[U(t)].color == them && b[U(t)].piece != KING); };
  i64 count = 0;

  b[U(s.king)].piece = EMPTY;
  for (const i64 d : directions) {
    const i64 t = s.king + d;
    if (OnBoard(t) && open(t) && !z.Attacks(them, t)) ++count;
  }
  b[U(s.king)].piece = KING;
  if (s.checkers == 0) {
    MOVETYPE castling{0, 0, true, KING, EMPTY};
    for (const CSTPE& c : ZAZ::castlingMoves[U(me)]) {
      castling.tosquare = c.kingto;
      castling.fromsquare = c.kingfrom;
      if (z.KillMovGen(castling)) ++count;
    }
  }
  if (s.checkers > 1) return count;

  const bool inCheck = s.checkers == 1;
  const auto ok = [&](i64 from, i64 to) {
    return (!inCheck || AnswersCheck(z, s, to)) && (s.pin[U(from)] == 0 || KeepsPin(z, s, from, to));
  };
  const auto& tab = z.pieceTab[U(me)];
  for (i64 i = z.lastPiece[U(me)]; i >= 1; --i) {
    const i64 p = tab[U(i)].ipiece;
    const i64 f = tab[U(i)].isquare;
    switch (p) {
      case PAWN: {
        const i64 t = f + pawnStep[U(me)];
        const i64 moves = t < 8 || t > 111 ? 4 : 1;
        if (b[U(t)].piece == EMPTY) {
          if (ok(f, t)) count += moves;
          if (moves == 1 && (f < 24 || f > 95)) {
            const i64 t2 = 2 * t - f;
            if (b[U(t2)].piece == EMPTY && ok(f, t2)) ++count;
          }
        }
        for (const i64 c : {t - 1, t + 1})
          if (OnBoard(c) && b[U(c)].piece != EMPTY && open(c) && ok(f, c)) count += moves;
        break;
      }
      case KNIGHT:
        if (s.pin[U(f)] != 0) break;  // no knight move stays on a line
        for (const i64 k : knightSteps) {
          const i64 t = f + k;
          if (OnBoard(t) && open(t) && (!inCheck || AnswersCheck(z, s, t))) ++count;
        }
        break;
      case QUEEN:
      case ROOK:
      case BISHOP: {
        const i64 first = p == BISHOP ? 4 : 0;
        const i64 last = p == ROOK ? 3 : 7;
        const i64 pin = s.pin[U(f)];
        for (i64 j = first; j <= last; ++j) {
          const i64 d = directions[U(j)];
          if (pin != 0 && d != pin && d != -pin) continue;
          for (i64 t = f + d; OnBoard(t); t += d) {
            const bool empty = b[U(t)].piece == EMPTY;
            if ((empty || open(t)) && (!inCheck || AnswersCheck(z, s, t))) ++count;
            if (!empty) break;
          }
        }
        break;
      }
      default:
        break;
    }
  }

  const MOVETYPE& pre = z.Mpre();
  if (pre.movpiece == PAWN && std::abs(pre.tosquare - pre.fromsquare) > 31) {
    MOVETYPE ep{(pre.tosquare + pre.fromsquare) / 2, 0, true, PAWN, EMPTY};
    for (const i64 from : {pre.tosquare - 1, pre.tosquare + 1}) {
      if (!OnBoard(from)) continue;
      ep.fromsquare = from;
      if (z.KillMovGen(ep) && z.IsLegal(ep)) ++count;
    }
  }
  return count;
}

// Generates into genList and copies the moves out, since deeper plies reuse
// the list.
i64 TakeMoves(ZAZ& z, std::array<MOVETYPE, 512>& moves) {
  z.InitMovGen();
  for (i64 i = 1; i <= z.genCount; ++i) moves[U(i - 1)] = z.genList[U(i)];
  return z.genCount;
}

}  // namespace

i64 ZAZ::Perft(i64 depth) {
  if (depth <= 0) return 1;
  if (depth == 1) return CountLegalMoves(*this);
  if (StopRequested()) return 0;
  std::array<MOVETYPE, 512> moves;
  const i64 n = TakeMoves(*this, moves);
  const KingSafety safety = FindKingSafety(*this);
  i64 nodes = 0;
  for (i64 i = 0; i < n; ++i) {
    const MOVETYPE& m = moves[U(i)];
    if (!Legal(*this, safety, m)) continue;
    DoMove(m);
    nodes += Perft(depth - 1);
    UndoMove();
  }
  return nodes;
}

std::vector<std::pair<std::string, i64>> ZAZ::PerftDivide(i64 depth) {
  std::vector<std::pair<std::string, i64>> result;
  PerftDivide(depth, [&](const std::string& move, i64 nodes) { result.emplace_back(move, nodes); });
  return result;
}

bool ZAZ::PerftDivide(i64 depth, const std::function<void(const std::string& move, i64 nodes)>& rootMove) {
  if (depth <= 0) return true;
  std::array<MOVETYPE, 512> moves;
  const i64 n = TakeMoves(*this, moves);
  const KingSafety safety = FindKingSafety(*this);
  for (i64 i = 0; i < n; ++i) {
    const MOVETYPE& m = moves[U(i)];
    if (!Legal(*this, safety, m)) continue;
    DoMove(m);
    const i64 nodes = Perft(depth - 1);
    UndoMove();
    if (StopRequested()) return false;
    rootMove(MoveCoords(m), nodes);
  }
  return true;
}

}  // namespace zaz
