// Game-end rules (fifty moves, repetition, status text) and the text forms
// of squares and moves.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "engines/common/square_name.h"
#include "engines/zaz/zazchess/zaz.h"

namespace zaz {

namespace {

// A promotion carries the new piece in `movpiece`, so it is `special` that rules it out, together
// with castling. The empty record at the bottom of the stack also fails, which ends the backward
// scans.
bool Reversible(const MOVETYPE& m) {
  return m.movpiece != EMPTY && m.movpiece != PAWN && m.captured == EMPTY && !m.special;
}

// Pieces by 0x88 square as piece code + 8 * colour, 0 for empty.
using Placement = std::array<std::uint8_t, 120>;

constexpr std::uint8_t Man(i64 piece, i64 color) { return static_cast<std::uint8_t>(piece + 8 * color); }

constexpr i64 SquareColour(i64 square) { return ((square >> 4) + (square & 7)) & 1; }

// The FEN clock's rule: only a pawn move or a capture restarts it. Castling
// is a king move like any other here; a promotion and an en-passant capture
// are pawn moves, and a set-up's barrier (a special move from off the board)
// ends the count as its slot 0 does.
bool KeepsFenClock(const MOVETYPE& m) {
  if (m.movpiece == EMPTY || m.movpiece == PAWN || m.captured != EMPTY) return false;
  if (!m.special) return true;
  return m.movpiece == KING && OnBoard(m.fromsquare);
}

}  // namespace

// Counts half-moves, so the fifty-move limit is 100.
i64 ZAZ::FiftyMoveCnt() const {
  i64 count = 0;
  for (i64 i = stackIndex - 1; i >= 0 && Reversible(moveStack[U(i)]); --i) ++count;
  return count;
}

// Only the positions since the last move that was not reversible can match:
// the placements are found by taking the reversible moves back one by one,
// and the castling rights as CalcCastling reads them, from the first slot
// whose move ended on each home square. An en-passant capture is possible
// only in the run's first position, right after a double step.
i64 ZAZ::Repetition(bool immediate) {
  const i64 top = stackIndex;
  i64 first = top;
  while (first > firstSlot && Reversible(moveStack[U(first - 1)]) && (!immediate || first > top - 4)) --first;
  if (top - first < 4) return 1;

  constexpr std::array<i64, 6> homes = {0, 4, 7, 112, 116, 119};
  std::array<i64, 6> firstTouch;
  firstTouch.fill(std::numeric_limits<i64>::max());
  for (i64 i = top - 1; i >= 0 && moveStack[U(i)].movpiece != EMPTY; --i) {
    for (std::size_t h = 0; h < homes.size(); ++h)
      if (moveStack[U(i)].tosquare == homes[h]) firstTouch[h] = i;
  }
  // The rights at slot `at` (bit 1 long, bit 2 short, both colours).
  const auto rights = [&](i64 at, const Placement& men) {
    i64 result = 0;
    for (const i64 c : {WHITE, BLACK}) {
      const std::size_t h = c == WHITE ? 0 : 3;
      const i64 base = homes[h];
      if (men[U(base + 4)] != Man(KING, c) || firstTouch[h + 1] < at) continue;
      if (men[U(base)] == Man(ROOK, c) && firstTouch[h] >= at) result |= 1 << (2 * c);
      if (men[U(base + 7)] == Man(ROOK, c) && firstTouch[h + 2] >= at) result |= 2 << (2 * c);
    }
    return result;
  };

  Placement now{};
  for (i64 sq = 0; sq < 120; ++sq)
    if (OnBoard(sq) && board[U(sq)].piece != EMPTY) now[U(sq)] = Man(board[U(sq)].piece, board[U(sq)].color);
  const i64 rightsNow = rights(top, now);

  Placement men = now;
  i64 count = 1;
  for (i64 i = top - 1; i >= first; --i) {
    const MOVETYPE m = moveStack[U(i)];
    men[U(m.fromsquare)] = men[U(m.tosquare)];
    men[U(m.tosquare)] = 0;
    if ((top - i) % 2 != 0 || men != now || rights(i, men) != rightsNow) continue;
    if (i == first && EnPassantPossible(moveStack[U(first - 1)])) continue;
    ++count;
  }
  return count;
}

// Called with the board as it stood right after `step`: the placement
// matched the current one, so the current board serves for the test. The
// step is a copy, since trying the capture may grow the move stack.
bool ZAZ::EnPassantPossible(MOVETYPE step) {
  if (step.movpiece != PAWN || step.special || std::abs(step.tosquare - step.fromsquare) != 32) return false;
  for (const i64 side : {-1, 1}) {
    const i64 from = step.tosquare + side;
    if (!OnBoard(from) || board[U(from)].piece != PAWN || board[U(from)].color != player) continue;
    MOVETYPE capture{};
    capture.fromsquare = from;
    capture.tosquare = (step.tosquare + step.fromsquare) / 2;
    capture.movpiece = PAWN;
    capture.special = true;
    if (IsLegal(capture)) return true;
  }
  return false;
}

bool ZAZ::DeadPosition() const {
  i64 knights = 0;
  i64 bishops = 0;
  i64 bishopColours = 0;
  for (const i64 c : {WHITE, BLACK}) {
    for (i64 i = 1; i <= lastPiece[U(c)]; ++i) {
      const PIECETAB& p = pieceTab[U(c)][U(i)];
      if (p.ipiece == EMPTY) continue;
      if (p.ipiece == KNIGHT) {
        ++knights;
      } else if (p.ipiece == BISHOP) {
        ++bishops;
        bishopColours |= 1 << SquareColour(p.isquare);
      } else {
        return false;  // a pawn, rook or queen can still mate
      }
    }
  }
  return knights + bishops <= 1 || (knights == 0 && bishopColours != 3);
}

i64 ZAZ::HalfMoveClock() const {
  i64 count = 0;
  for (i64 i = stackIndex - 1; i >= 0 && KeepsFenClock(moveStack[U(i)]); --i) ++count;
  return count;
}

// Compares positions by following each piece through the moves of its own
// side (every second slot); no position keys are kept.
i64 ZAZ::TracedRepetition(bool immediate) const {
  const auto move = [&](i64 i) -> const MOVETYPE& { return moveStack[U(i)]; };
  const i64 top = stackIndex;
  i64 lastdep = top;
  i64 compdep = top - 4;
  i64 samedepth = top;
  i64 count = 1;
  while (lastdep > 0 && Reversible(move(lastdep - 1)) && (lastdep > compdep || !immediate)) lastdep -= 1;
  if (compdep < lastdep) return 1;
  i64 checkdep = samedepth;
  for (;;) {
    checkdep -= 1;
    const i64 checksq = move(checkdep).tosquare;
    bool wentOn = false;
    for (i64 t = checkdep + 2; t < samedepth; t += 2) {
      if (move(t).fromsquare == checksq) {
        wentOn = true;
        break;
      }
    }
    if (!wentOn) {
      i64 t = checkdep;
      i64 tracesq = move(checkdep).fromsquare;
      do {
        if (t - 2 < lastdep) return count;
        t -= 2;
        if (move(t).tosquare == tracesq) tracesq = move(t).fromsquare;
      } while (!(tracesq == checksq && t <= compdep + 1));
      if (t < compdep) {
        compdep = t;
        if ((samedepth - compdep) % 2 != 0) {
          if (compdep == lastdep) return count;
          compdep -= 1;
        }
        checkdep = samedepth;
      }
    }
    if (checkdep <= compdep) {
      count += 1;
      if (compdep - 2 < lastdep) return count;
      samedepth = checkdep = compdep;
      compdep -= 2;
    }
  }
}

std::string ZAZ::Comment() {
  const i64 kingSq = pieceTab[U(player)][0].isquare;
  bool hasMove = false;
  InitMovGen();
  for (i64 i = 1; i <= genCount && !hasMove; ++i) {
    hasMove = IsLegal(genList[U(i)]);
  }
  const bool inCheck = Attacks(opponent, kingSq);
  std::string s;
  if (hasMove) {
    if (mainValue >= 29824) {
      const i64 n = (31936 - mainValue) / 256;
      if (n > 0) s = "Mate in " + std::to_string(n) + " move" + (n >= 2 ? "s" : "") + "!";
    }
  } else if (inCheck) {
    s = std::string("CheckMate! ") + (player == WHITE ? "0-1" : "1-0");
  } else {
    s = "StaleMate! 1/2-1/2";
  }
  // No legal move decides first; a dead position ends the game even in check.
  if (hasMove && DeadPosition()) return s + "Dead position 1/2-1/2";
  if (inCheck && hasMove) return s + "Check!";
  if (FiftyMoveCnt() >= 100) return s + "50 Move rule";
  if (Repetition(false) >= 3) return s + "3 fold Repetition";
  if (opponent == programColor && mainValue > -25500 && mainValue < -2176)
    return s + (opponent == BLACK ? "Black" : "White") + " resigns";
  return s;
}

std::string ZAZ::sq2str(i64 square) {
  if (!OnBoard(square)) return "";
  return chess::SquareName(static_cast<int>(chess::SquareAt(square & 7, square / 16)));
}

// The text's first two characters as a square; -1 for anything that does not
// name one, so that no caller takes it for a square.
i64 ZAZ::sqByAt(const std::string& text) {
  const int sq = chess::ParseSquare(std::string_view(text).substr(0, 2));
  return sq < 0 ? -1 : chess::FileOf(sq) + 16 * chess::RankOf(sq);
}

std::string ZAZ::MoveCoords(const MOVETYPE& move) {
  std::string s = sq2str(move.fromsquare) + sq2str(move.tosquare);
  // Castling and en passant are special too, but their KING and PAWN fall outside this range and
  // add no letter.
  if (move.special && move.movpiece >= QUEEN && move.movpiece <= KNIGHT) s += "qrbn"[move.movpiece - QUEEN];
  return s;
}

// Reads the mover from the board, so it must be called before the move is made.
std::string ZAZ::MoveStr(const MOVETYPE& move) const {
  if (move.movpiece == EMPTY) return "?";
  if (move.special && move.movpiece == KING) return move.fromsquare < move.tosquare ? "O-O" : "O-O-O";
  const bool pawn = board[U(move.fromsquare)].piece == PAWN;
  std::string s;
  if (!pawn) s += " KQRBN"[move.movpiece];
  s += sq2str(move.fromsquare);
  // An en-passant move has no `captured` piece; its change of file still earns the "x". Steps of
  // 16 or 32 leave 0 here, 15 or 17 do not.
  const bool diagonal = pawn && ((move.tosquare - move.fromsquare) & 7) != 0;
  s += (move.captured != EMPTY || diagonal) ? "x" : "-";
  s += sq2str(move.tosquare);
  if (pawn && move.movpiece < PAWN) s += std::string("=") + "QRBN"[move.movpiece - QUEEN];
  return s;
}

// Returns the text of the move played, or an empty string when the input is malformed or matches
// nothing. Without a promotion letter the first match is taken, which is the queen, as
// PawnPromotionGen emits it first.
std::string ZAZ::DoMoveByStr(const std::string& text) {
  if (text.size() < 4) return "";
  const i64 from = sqByAt(text.substr(0, 2));
  const i64 to = sqByAt(text.substr(2, 2));
  if (from < 0 || to < 0) return "";
  i64 promoteTo = -1;
  if (text.size() >= 5) {
    const auto pos = std::string("qrbn").find(text[4]);
    if (pos == std::string::npos) return "";
    promoteTo = QUEEN + static_cast<i64>(pos);
  }
  InitMovGen();
  for (i64 i = 1; i <= genCount; ++i) {
    const MOVETYPE m = genList[U(i)];
    if (m.fromsquare != from || m.tosquare != to) continue;
    if (promoteTo >= 0) {
      // A letter on a move that is not a promotion matches nothing.
      const bool promotion = m.special && m.movpiece != KING && m.movpiece != PAWN;
      if (!promotion || m.movpiece != promoteTo) continue;
    }
    const std::string s = MoveStr(m);
    DoMove(m);
    return s;
  }
  return "";
}

}  // namespace zaz
