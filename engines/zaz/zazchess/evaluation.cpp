// Positional table built once per search from the root position, and the
// incremental move scoring the search uses at every node.
#include <algorithm>
#include <cstdlib>

#include "engines/zaz/zazchess/zaz.h"

namespace zaz {

namespace {

// Steps from the two middle files or ranks; being symmetric, it serves ranks counted from either
// side.
constexpr std::array<i64, 8> centreDist = {3, 2, 1, 0, 0, 1, 2, 3};
constexpr std::array<i64, 8> advanceWeight = {0, 0, 0, 0, 1, 2, 4, 4};
constexpr std::array<i64, 8> pawnRankBonus = {0, 0, 0, 2, 4, 8, 30, 0};
constexpr std::array<i64, 8> pawnFileWeight = {0, 0, 2, 5, 6, 2, 0, 0};
// Indexed, like the two rank tables above, by the rank counted from the pawn's own side, so a pawn
// one step from promotion gets 70.
constexpr std::array<i64, 8> passedBonus = {0, 0, 10, 20, 40, 60, 70, 0};

constexpr i64 RelRank(i64 color, i64 rank) { return color == WHITE ? rank : 7 - rank; }

// Square of `rank` counted from `color`'s own first rank.
constexpr i64 RelSquare(i64 color, i64 relRank, i64 file) { return RelRank(color, relRank) * 16 + file; }

using SquareTable = std::array<std::array<i64, 120>, 2>;

}  // namespace

void ZAZ::prepare_PVTable() { posValue = {}; }

// Pawn structure as a penalty, zero or below, from two file masks: `one` marks files with a pawn,
// `dob` files with more than one. A doubled file costs 8, an isolated one 20, and one that is both
// 40 more. With two pawns on the a-file and one on the c-file that is 8 + 2 * 20 + 40, so -88.
i64 ZAZ::pawnstrval(i64 atPly, i64 color) const {
  const PAWNBITTYPE& e = pawnBits[U(color)][U(atPly)];
  const i64 o = e.one & 255;
  const i64 d = e.dob & 255;
  const i64 iso = o & ~((o << 1) | (o >> 1)) & 255;
  return -(8 * bitCount[U(d)] + 20 * bitCount[U(iso)] + 40 * bitCount[U(iso & d)]);
}

// Takes one pawn off `file` and returns the change in structure value. A doubled file keeps its
// bit in `one` and loses it in `dob`. The masks at `ply` must already be a copy of those at `ply -
// 1`, which are the point of comparison.
i64 ZAZ::decpawnstrval(i64 color, i64 file) {
  PAWNBITTYPE& e = pawnBits[U(color)][U(ply)];
  const i64 b = i64{1} << file;
  e.one = (e.one & ~b) | e.dob;
  e.dob = e.dob & ~b;
  return pawnstrval(ply, color) - pawnstrval(ply - 1, color);
}

// The same for a pawn that changes file by capturing; the old values of both masks are read first,
// since each new mask depends on them. With lone pawns on d and e, e takes d leaves a doubled,
// isolated d-file: the value goes from 0 to -68.
i64 ZAZ::movepawnstrval(i64 color, i64 newFile, i64 oldFile) {
  PAWNBITTYPE& e = pawnBits[U(color)][U(ply)];
  const i64 n = i64{1} << newFile;
  const i64 b = i64{1} << oldFile;
  const i64 one = e.one;
  const i64 dob = e.dob;
  e.one = n | dob | (one & ~b);
  e.dob = ~b & ((one & n) | dob) & 255;
  return pawnstrval(ply, color) - pawnstrval(ply - 1, color);
}

// Builds posValue in stages that feed each other: material sets the phase, the phase weighs the
// squares, the squares give the line values, and those give the piece tables. Pawn and bishop
// corrections are added after the tables are written, and rootValue is summed last so that it
// includes them. Kings are read from entry 0 of pieceTab, so the piece table must match the board.
void ZAZ::CalcPVTable() {
  SquareTable squareValue{};
  SquareTable rookLine{};
  SquareTable bishopLine{};
  std::array<std::array<i64, 8>, 2> pawnRank{};

  // Material and game phase.
  totalMaterial = 0;
  materialBalance = 0;
  for (i64 sq = 0; sq < 120; ++sq) {
    if (!OnBoard(sq)) continue;
    const BOARDTYPE& s = board[U(sq)];
    if (s.piece == EMPTY || s.piece == KING) continue;
    const i64 value = pieceValue[U(s.piece)];
    totalMaterial += value;
    materialBalance += s.color == WHITE ? value : -value;
  }
  // Material above 8192 in units of 256, so 12288 gives 16; zero is treated below as the endgame.
  gamePhase = std::max<i64>(0, totalMaterial - 8192) / 256;
  const i64 m = std::abs(materialBalance);
  // The first term is the weaker side's material: with 2560 against 1280 it is 1280, and the lead
  // of 1280 makes this a mating position.
  mating = (totalMaterial - m) / 2 <= 1536 && m > 447;
  const i64 losingColor = materialBalance >= 0 ? BLACK : WHITE;

  // Square values: the centre, and advancing while there is material.
  for (i64 c = 0; c < 2; ++c) {
    for (i64 r = 0; r < 8; ++r) {
      for (i64 f = 0; f < 8; ++f) {
        // Fades quickly from the middle: 8 on d4, 2 on c3 and 0 on b2.
        const i64 centre = std::max<i64>(0, 8 - 3 * (centreDist[U(f)] + centreDist[U(r)]));
        // An advance weight of 4 gives 9 at phase 16, but only 3 at phase 0.
        const i64 advance = (advanceWeight[U(RelRank(c, r))] * 3 * (gamePhase + 8)) >> 5;
        squareValue[U(c)][U(r * 16 + f)] = centre + advance;
      }
    }
  }

  // Attacking the enemy king zone pays while it cannot still castle short.
  for (i64 c = 0; c < 2; ++c) {
    const i64 other = 1 - c;
    if (CalcCastling(other) == 2 || gamePhase <= 0) continue;
    const i64 king = pieceTab[U(other)][0].isquare;
    for (const i64 d : directions) {
      const i64 s = king + d;
      // Added before the line values are summed, so rooks, bishops, queens and knights all gain
      // from bearing on these squares.
      if (OnBoard(s)) squareValue[U(c)][U(s)] += ((gamePhase + 8) * 12) >> 5;
    }
  }

  // Line values: what a rook or bishop on a square sees along its rays.
  for (i64 n = 0; n < 120; ++n) {
    if (!OnBoard(n)) continue;
    for (i64 c = 0; c < 2; ++c) {
      for (i64 i = 7; i >= 0; --i) {
        const i64 d = directions[U(i)];
        const bool straight = i < 4;
        i64 sum = 0;
        bool open = true;
        for (i64 q = n + d; OnBoard(q); q += d) {
          const i64 v = squareValue[U(c)][U(q)];
          // The first blocking piece's own square still counts in full, and squares beyond it
          // count half. Queens and pieces that move along the same kind of line do not block,
          // whichever their colour; a pawn ends the ray.
          sum += open ? v : v >> 1;
          const i64 p = board[U(q)].piece;
          if (p != EMPTY && p != QUEEN && p != (straight ? ROOK : BISHOP)) open = false;
          if (p == PAWN) break;
        }
        (straight ? rookLine : bishopLine)[U(c)][U(n)] += sum >> 2;
      }
    }
  }

  // Piece-square values.
  for (i64 n = 0; n < 120; ++n) {
    if (!OnBoard(n)) continue;
    const i64 rank = n >> 4;
    const i64 file = n & 7;
    for (i64 c = 0; c < 2; ++c) {
      const i64 rel = RelRank(c, rank);
      const i64 fd = centreDist[U(file)];
      const i64 rd = centreDist[U(rel)];
      const i64 otherKing = pieceTab[U(1 - c)][0].isquare;
      const i64 dist = std::abs(rank - (otherKing >> 4)) + std::abs(file - (otherKing & 7));
      auto& pv = posValue[U(c)];
      for (i64 k = KING; k <= PAWN; ++k) {
        i64 v = 0;
        // In a mating position the pieces other than kings and pawns get zero, which leaves the
        // king tables to steer the play.
        if (!mating || k == PAWN) {
          switch (k) {
            case KING:
              v = gamePhase < 1 ? -2 * (fd + rd) : 0;
              break;
            case QUEEN:
              v = (rookLine[U(c)][U(n)] + bishopLine[U(c)][U(n)]) >> 2;
              break;
            case ROOK:
              v = rookLine[U(c)][U(n)];
              break;
            case BISHOP:
              v = bishopLine[U(c)][U(n)];
              break;
            case KNIGHT: {
              i64 sum = 0;
              for (const i64 step : knightSteps) {
                if (OnBoard(n + step)) sum += squareValue[U(c)][U(n + step)];
              }
              v = (sum >> 1) - 3 * (fd + rd);
              break;
            }
            default:  // pawn
              // An e-pawn is worth 3 * 6 + 0 - 12 = 6 at home and 5 * 6 + 2 - 12 = 20 two ranks
              // further on.
              v = (rel == 0 || rel == 7) ? 0 : (rel + 2) * pawnFileWeight[U(file)] + pawnRankBonus[U(rel)] - 12;
              break;
          }
        } else if (k == KING) {
          if (c == losingColor) {
            // The losing king gets 128 in the centre and 28 in a corner, so the search sees a gain
            // in driving it outwards.
            v = 128 - 16 * rd - 12 * fd - (rd == 3 ? 16 : 0);
          } else {
            // The winning king is drawn towards the other king's square at the root, and kept off
            // the outer ranks and the edge files.
            v = 128 - 4 * dist - ((rd >= 2 || fd == 3) ? 16 : 0);
          }
        }
        pv[U(k)][U(n)] = v;
      }
    }
  }

  // Pawn files per relative rank.
  for (i64 sq = 0; sq < 120; ++sq) {
    if (!OnBoard(sq)) continue;
    const BOARDTYPE& s = board[U(sq)];
    if (s.piece != PAWN) continue;
    pawnRank[U(s.color)][U(RelRank(s.color, sq >> 4))] |= i64{1} << (sq & 7);
  }

  for (i64 c = 0; c < 2; ++c) {
    i64 one = 0;
    i64 dob = 0;
    for (i64 r = 1; r <= 6; ++r) {
      // `dob` must be updated before `one`, or each pawn would count as doubled with itself.
      dob |= one & pawnRank[U(c)][U(r)];
      one |= pawnRank[U(c)][U(r)];
    }
    pawnBits[U(c)][0] = PAWNBITTYPE{one, dob};
  }
  // Scored from the side to move, like the piece sum at the end. Slot 0 of pawnBits, just filled,
  // is the base from which deeper plies are copied.
  rootValue = pawnstrval(0, player) - pawnstrval(0, opponent);

  // Pawn chains and phalanxes, squares where an enemy pawn would be passed,
  // and rooks behind passed pawns.
  for (i64 k = 0; k < 2; ++k) {
    const i64 kk = 1 - k;
    i64 free = 255;
    i64 prev = 0;
    i64 behindL = 0;
    i64 behindR = 0;
    i64 passedFiles = 0;
    for (i64 l = 1; l <= 6; ++l) {
      const i64 own = pawnRank[U(k)][U(l)];
      const i64 ahead = pawnRank[U(k)][U(l + 1)];
      const i64 enemy = pawnRank[U(kk)][U(7 - l)];
      // Removes the files that `k`'s pawns on lower ranks block or guard, so what remains is where
      // a pawn of `kk`, coming down towards them, would be passed.
      free &= ~(prev | behindL | behindR);
      passedFiles |= free & enemy;
      for (i64 f = 0; f < 8; ++f) {
        const i64 b = i64{1} << f;
        const i64 e = RelSquare(k, l, f);
        i64 total = 0;
        // Side by side outranks protected from behind. With pawns on d4 and e4 alone, e4 gets 6
        // for its neighbour and 2 for being occupied.
        if (((own << 1) | (own >> 1)) & b) {
          total = 6;
        } else if ((behindL | behindR) & b) {
          total = 3;
        }
        if (((ahead << 1) & 255) & b) total += 3;
        if ((ahead >> 1) & b) total += 3;
        if (own & b) total += 2;
        posValue[U(k)][PAWN][U(e)] += total;
        // Before the endgame these bonuses count only for the passed pawns of the program's
        // opponent; at phase 0 they count for both sides.
        if (gamePhase < 1 || kk != programColor) {
          if (free & b) posValue[U(kk)][PAWN][U(e)] += passedBonus[U(7 - l)];
          if (passedFiles & b) {
            posValue[WHITE][ROOK][U(e)] += 16;
            posValue[BLACK][ROOK][U(e)] += 16;
            // The loop ends at rank 6, so the XOR extends the rook bonus to the last rank behind
            // the passed pawn, from rank 6 to 7 or from 1 to 0.
            if (l == 6) {
              posValue[WHITE][ROOK][U(e ^ 16)] += 16;
              posValue[BLACK][ROOK][U(e ^ 16)] += 16;
            }
          }
        }
      }
      prev = own;
      behindL = own >> 1;
      behindR = (own << 1) & 255;
    }
  }

  // Bishops blocked by an unmoved centre pawn.
  constexpr i64 d2 = 19, e2 = 20, d7 = 99, e7 = 100;
  // The square 16 higher is the one just in front of the pawn, where a bishop would stop it from
  // moving.
  for (const i64 sq : {d2, e2}) {
    if (board[U(sq)].piece == PAWN && board[U(sq)].color == WHITE) posValue[WHITE][BISHOP][U(sq + 16)] -= 20;
  }
  for (const i64 sq : {d7, e7}) {
    if (board[U(sq)].piece == PAWN && board[U(sq)].color == BLACK) posValue[BLACK][BISHOP][U(sq - 16)] -= 20;
  }

  for (i64 sq = 0; sq < 120; ++sq) {
    if (!OnBoard(sq)) continue;
    const BOARDTYPE& s = board[U(sq)];
    if (s.piece == EMPTY) continue;
    const i64 v = PiecePosVal(s.piece, s.color, sq);
    rootValue += s.color == player ? v : -v;
  }
}

// Returns what the move gains for `player`, as differences of table entries, so the board need not
// be scanned again. `ply` must be at least 1, as the pawn masks of the ply before are read. For a
// promotion movpiece is already the new piece.
i64 ZAZ::StatEvalu(const MOVETYPE& move) {
  i64 v = 0;
  const bool pawnMove = move.movpiece == PAWN;
  const bool promotion = move.special && move.movpiece != KING && !pawnMove;
  const bool enPassant = move.special && pawnMove;
  if (move.special) {
    if (move.movpiece == KING) {
      CASTTYPE cast;
      GenCastSquare(move.tosquare, cast);
      // This is the rook's share and the castling bonus; the king's own shift is added by the
      // return line.
      v = PiecePosVal(ROOK, player, cast.rookto) - PiecePosVal(ROOK, player, cast.rookfrom) +
          (move.fromsquare < move.tosquare ? 32 : 4);
    } else if (enPassant) {
      v = PiecePosVal(PAWN, opponent, move.tosquare - pawnStep[U(player)]);
    } else {
      // Swaps pawn for new piece on the starting square; together with the return line this comes
      // to the new piece on its target less the pawn where it stood.
      v = PiecePosVal(move.movpiece, player, move.fromsquare) - PiecePosVal(PAWN, player, move.fromsquare);
    }
  }
  if (move.captured != EMPTY) {
    v += PiecePosVal(move.captured, opponent, move.tosquare);
    // The side that stands worse is discouraged from exchanging pieces.
    const i64 standing = MainScore();
    // Applies from about one pawn of imbalance, and MainScore is read here as seen by the
    // program's side, hence the two cases.
    if (std::abs(standing) > 255 && move.captured != PAWN) {
      const bool moverBehind = player == programColor ? standing < 0 : standing >= 0;
      if (moverBehind) v -= 32;
    }
  }
  // Both sides' masks are carried up even if no pawn is involved, since the next ply copies from
  // this one. This has to come before the helpers below, which change the masks at `ply`.
  for (std::size_t c = 0; c < 2; ++c) copyPwBt(pawnBits[c][U(ply)], pawnBits[c][U(ply - 1)]);
  if (promotion) {
    v += decpawnstrval(player, move.fromsquare & 7);
  } else if (pawnMove && (move.captured != EMPTY || enPassant)) {
    // A plain pawn push stays on its file and so leaves the structure unchanged.
    v += movepawnstrval(player, move.tosquare & 7, move.fromsquare & 7);
  }
  // The target's file is right for en passant too, as the captured pawn stands on that same file.
  // The opponent's change is subtracted, so damage to its structure counts as a gain.
  if (move.captured == PAWN || enPassant) v -= decpawnstrval(opponent, move.tosquare & 7);
  return v + PiecePosVal(move.movpiece, player, move.tosquare) - PiecePosVal(move.movpiece, player, move.fromsquare);
}

}  // namespace zaz
