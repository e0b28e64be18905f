// The evaluation terms: material and piece-square sums from the board,
// pawn structure, pawn shield, rooks, bishop pair, mobility and king
// attack, castling and development, blended by the game stage.
#include <cmath>

#include "engines/gorvel/gorvelchess/board.h"
#include "engines/gorvel/gorvelchess/evaluator.h"
#include "engines/gorvel/gorvelchess/magic_moves.h"
#include "engines/gorvel/gorvelchess/move_generator.h"

namespace gorvel {

namespace {

// Share of the king-attack score by number of attacks on the king's zone.
constexpr int kAttackShare[8] = {0, 15, 50, 75, 90, 95, 100, 100};

// Rank counted from the colour's own side, so one rule serves both: e7 is rank 1 for Black and
// rank 6 for White.
int OwnRank(int color, int square) { return color == White ? RankOf(square) : 7 - RankOf(square); }

// A term's White score minus its Black score.
template <typename Term>
EvScope Balance(Term term) {
  EvScope w, b;
  term(White, w);
  term(Black, b);
  return {w.mg - b.mg, w.eg - b.eg};
}

}  // namespace

Evaluator::Evaluator() {
  // Both sides' full sets without kings, to match CalculateGameStage, which takes the kings out of
  // the board's sums.
  openingMaterial = 2 * (2 * pieceValue[Rook] + pieceValue[Queen] + 2 * pieceValue[Bishop] + 2 * pieceValue[Knight] +
                         8 * pieceValue[Pawn]);
}

// The weight falls in a straight line from 1 at endgameMaterial to 0 at openingMaterial, so
// material halfway between gives 0.5.
void Evaluator::CalculateGameStage() {
  const int m = board->material[White] + board->material[Black] - 2 * pieceValue[King];
  if (m >= endgameMaterial) {
    endgameWeight =
        1.0 - static_cast<double>(m - endgameMaterial) / static_cast<double>(openingMaterial - endgameMaterial);
  } else {
    endgameWeight = 1.0;
  }
}

int Evaluator::CalcStagedScore(int mg, int eg) const {
  const double w = endgameWeight;
  // With a weight of 0.25, mg 40 and eg 80 blend to 50. Halves round away from zero, so swapping
  // the colours changes only the sign.
  return static_cast<int>(std::round((1.0 - w) * static_cast<double>(mg) + w * static_cast<double>(eg)));
}

// Must run before the pawn, shield, rook and mobility terms, which read these tables. An empty
// file holds kNoPawn, which has to exceed every rank for the minimum here and the later
// comparisons to work.
void Evaluator::InitPawnEvaluation() {
  for (int c = White; c <= Black; ++c) {
    for (int f = 0; f < 8; ++f) pawnRearmost[c][f] = kNoPawn;
    for (int i = 0; i < board->pieceCount[c][Pawn]; ++i) {
      const int s = board->pieceList[c][Pawn][i];
      int& rearmost = pawnRearmost[c][s & 7];
      rearmost = std::min(rearmost, OwnRank(c, s));
    }
  }
  // Edge-file pawns are masked out before the shift, or they would wrap round the board: a4 (24)
  // shifted by 7 would land on h4 (31).
  const u64 notA = ~0x0101010101010101ULL;
  const u64 notH = ~0x8080808080808080ULL;
  const u64 white = board->pieceBB[White][Pawn];
  const u64 black = board->pieceBB[Black][Pawn];
  pawnAttackMap[White] = ((white & notA) << 7) | ((white & notH) << 9);
  pawnAttackMap[Black] = ((black & notA) >> 9) | ((black & notH) >> 7);
}

void Evaluator::EvaluatePawns(int c, EvScope& score) const {
  const int o = 1 - c;
  for (int i = 0; i < board->pieceCount[c][Pawn]; ++i) {
    const int s = board->pieceList[c][Pawn][i];
    const int f = s & 7;
    const int r = OwnRank(c, s);
    // Each pawn ahead of the file's rearmost one pays, so a doubled pair costs 10 once and three
    // on a file cost 20.
    if (pawnRearmost[c][f] < r) {
      score.mg -= 10;
      score.eg -= 10;
    }
    bool isolated = true;
    bool backward = true;
    // An enemy pawn is in front when its rank, seen from its own side, is below 7 - r. A White
    // pawn on e5 has r = 4: a Black pawn on d6 has rank 2, under 3, and stops it being passed,
    // while one on d5 has rank 3 and does not. The enemy's rearmost pawn is the furthest in front,
    // so testing that one is enough.
    bool passed = pawnRearmost[o][f] >= 7 - r;
    for (int nf = f - 1; nf <= f + 1; nf += 2) {
      if (nf < 0 || nf > 7) continue;
      if (pawnRearmost[c][nf] != kNoPawn) isolated = false;
      if (r >= pawnRearmost[c][nf]) backward = false;
      if (pawnRearmost[o][nf] < 7 - r) passed = false;
    }
    // An isolated pawn leaves backward true as well, so the order keeps it from paying twice.
    // Otherwise backward means that the neighbouring pawns are all further ahead.
    if (isolated) {
      score.mg -= 20;
      score.eg -= 20;
    } else if (backward) {
      score.mg -= 8;
      score.eg -= 8;
    }
    if (passed) {
      score.mg += 10 * r;
      score.eg += 20 * r;
    }
  }
}

// Counts only while the king is on its first two ranks and off the d and e files. A king on g1
// behind f2, g2 and h3 gets 10 + 10 + 5 = 25. A pawn further forward counts as missing, which
// costs 10, or nothing on the c and f files.
void Evaluator::EvaluatePawnShield(int c, EvScope& score) const {
  const int king = board->pieceList[c][King][0];
  const int r = OwnRank(c, king);
  if (r > 1) return;
  const int file = king & 7;
  if (file == 3 || file == 4) return;
  auto shield = [&](int f, int missing) {
    const int rearmost = pawnRearmost[c][f];
    return rearmost == r + 1 ? 10 : rearmost == r + 2 ? 5 : missing;
  };
  if (file <= 2) {
    score.mg += shield(0, -10) + shield(1, -10) + shield(2, 0);
  } else {
    score.mg += shield(5, 0) + shield(6, -10) + shield(7, -10);
  }
}

void Evaluator::EvaluateRook(int c, EvScope& score) const {
  const int o = 1 - c;
  const int count = board->pieceCount[c][Rook];
  for (int i = 0; i < count; ++i) {
    const int s = board->pieceList[c][Rook][i];
    const int f = s & 7;
    if (pawnRearmost[c][f] == kNoPawn) {
      score.mg += pawnRearmost[o][f] == kNoPawn ? 15 : 10;
      score.eg += 10;
    }
    if (OwnRank(c, s) == 6) {
      score.mg += 20;
      score.eg += 20;
    }
  }
  // Only the first two rooks in the list are compared, so a third adds no further pair bonus.
  if (count >= 2) {
    const int a = board->pieceList[c][Rook][0];
    const int b = board->pieceList[c][Rook][1];
    if ((a & 7) == (b & 7)) {
      score.mg += 15;
      score.eg += 15;
    }
    if ((a >> 3) == (b >> 3)) {
      score.mg += 5;
      score.eg += 10;
    }
  }
}

void Evaluator::EvaluateBishop(int c, EvScope& score) const {
  if (board->pieceCount[c][Bishop] >= 2) {
    score.mg += 50;
    score.eg += 50;
  }
}

void Evaluator::EvaluateQueen(int /*c*/, EvScope& /*score*/) const {}

void Evaluator::EvaluateMobility(int c, EvScope& score) {
  const int o = 1 - c;
  const u64 occupancy = board->allPieces;
  const u64 own = board->colorPieces[c];
  const u64 zone = bitboard->box1[board->pieceList[o][King][0]];
  int weighted = 0;
  int hits = 0;
  struct Term {
    int type, base, mg, eg, weight;
  };
  // base is the number of squares that scores zero, mg and eg are percentages per square above or
  // below it, and weight is paid per king-zone square hit. A queen with 20 squares gets 8 * 80 /
  // 100 = 6 and 8 * 160 / 100 = 12.
  static constexpr Term kTerms[4] = {
      {Queen, 12, 80, 160, 16}, {Rook, 8, 160, 320, 8}, {Bishop, 5, 400, 400, 4}, {Knight, 5, 320, 320, 4}};
  for (const Term& t : kTerms) {
    for (int i = 0; i < board->pieceCount[c][t.type]; ++i) {
      const int s = board->pieceList[c][t.type][i];
      u64 attacks = 0;
      switch (t.type) {
        case Queen:
          attacks = magicMoves->Bmagic(s, occupancy) | magicMoves->Rmagic(s, occupancy);
          break;
        case Rook:
          attacks = magicMoves->Rmagic(s, occupancy);
          break;
        case Bishop:
          attacks = magicMoves->Bmagic(s, occupancy);
          break;
        default:
          attacks = moveGenerator->knightMoves[s];
          break;
      }
      const int mobility = bitboard->PopCount(attacks & ~own);
      score.mg += (mobility - t.base) * t.mg / 100;
      score.eg += (mobility - t.base) * t.eg / 100;
      // Unlike mobility, this includes squares held by own pieces, and a square hit by two pieces
      // counts twice.
      const int zoneHits = bitboard->PopCount(attacks & zone);
      weighted += zoneHits * t.weight;
      hits += zoneHits;
    }
  }
  const int pawnHits = bitboard->PopCount(zone & pawnAttackMap[c]);
  weighted += 2 * pawnHits;
  const int n = hits + pawnHits;
  nrKingBox1Attacks[o] = n;
  // The share grows with the number of hits, so a lone hit weighs little. Two queen hits and one
  // knight hit give weighted 36 and n = 3, so 36 * 75 * 125 / 10000 = 33.
  const int attack = weighted * (n < 8 ? kAttackShare[n] : 100) * 125 / 10000;
  totalKingBox1Attack[o] = attack;
  score.mg += attack;
  score.eg += attack;
}

void Evaluator::EvaluateCastling(int c, EvScope& score) const {
  // Returns early because castling also gives up both rights, which would otherwise be charged
  // below.
  if (board->hasCastled[c]) {
    score.mg += 30;
    return;
  }
  if (!board->canCastleShort[c]) score.mg -= 10;
  if (!board->canCastleLong[c]) score.mg -= 10;
}

void Evaluator::EvaluateDevelopment(int c, EvScope& score) const {
  const int ply = board->halfMoveNr;
  if (ply >= 16) return;
  // Squares on White's side, mirrored for Black.
  auto typeAt = [&](int whiteSquare) {
    // Flipping the three rank bits mirrors the square: b1 (1) becomes b8 (57).
    const int s = c == White ? whiteSquare : (whiteSquare ^ 56);
    return board->squareContent[s].pieceType;
  };
  auto occupied = [&](int whiteSquare) { return typeAt(whiteSquare) != -1; };
  constexpr int b1 = 1, c1 = 2, d1 = 3, f1 = 5, g1 = 6, d2 = 11, e2 = 12, d3 = 19, e3 = 20;
  const int knightsGone = (typeAt(b1) != Knight) + (typeAt(g1) != Knight);
  // Minus 15 with both knights at home, 0 with one gone, plus 15 with both gone; captured knights
  // count as gone too.
  int a = (knightsGone - 1) * 15;
  const int bishopsGone = (typeAt(c1) != Bishop) + (typeAt(f1) != Bishop);
  a += (bishopsGone - 1) * 10;
  if (typeAt(d1) != Queen) a -= 15;
  if (typeAt(d2) == Pawn && occupied(d3)) a -= 15;
  if (typeAt(e2) == Pawn && occupied(e3)) a -= 15;
  // Fades the term out towards ply 16: at ply 4 the factor is 0.75, so -25 becomes -18.
  const double d = static_cast<double>(16 - ply) / 16.0;
  score.mg += static_cast<int>(d * a);
}

void Evaluator::EvaluateNotInEvalTT(int c, EvScope& score) const {
  EvaluateCastling(c, score);
  EvaluateDevelopment(c, score);
}

int Evaluator::ForSideToMove(int s) const {
  // Keeps 0 free to mean a practical draw, which GetEvaluation tests for; a level position gives 1
  // with White to move and -1 with Black.
  if (s == 0) s = 1;
  return board->colorToMove == White ? s : -s;
}

int Evaluator::GetFastEvaluation() {
  if (board->IsPracticallyDrawn()) return 0;
  CalculateGameStage();
  int mg = board->material[White] - board->material[Black];
  int eg = mg;
  const int wk = board->pieceList[White][King][0];
  const int bk = board->pieceList[Black][King][0];
  // The king has separate middlegame and endgame tables, while pstScore below goes into both sums
  // alike.
  mg += king_midgame_pcsq[BitBoard::flip[wk]] - king_midgame_pcsq[bk];
  eg += king_endgame_pcsq[BitBoard::flip[wk]] - king_endgame_pcsq[bk];
  const int pst = board->pstScore[White] - board->pstScore[Black];
  mg += pst;
  eg += pst;

  InitPawnEvaluation();
  const EvScope pawns = Balance([this](int c, EvScope& s) { EvaluatePawns(c, s); });
  mg += pawns.mg;
  eg += pawns.eg;
  mg += Balance([this](int c, EvScope& s) { EvaluatePawnShield(c, s); }).mg;
  const EvScope pieces = Balance([this](int c, EvScope& s) {
    EvaluateRook(c, s);
    EvaluateBishop(c, s);
    EvaluateQueen(c, s);
  });
  mg += pieces.mg;
  eg += pieces.eg;

  // Kept as White minus Black, before blending, so that GetEvaluation can add its own terms to
  // them.
  mgScore = mg;
  egScore = eg;
  return ForSideToMove(CalcStagedScore(mg, eg));
}

int Evaluator::GetEvaluation() {
  // Besides the draw test, this call fills the pawn tables, the game stage and the two sums used
  // below.
  if (GetFastEvaluation() == 0) return 0;
  const EvScope mobility = Balance([this](int c, EvScope& s) { EvaluateMobility(c, s); });
  mgScore += mobility.mg;
  egScore += mobility.eg;
  // These terms depend on castling state and ply as well as on where the pieces stand, and touch
  // only the middlegame sum.
  mgScore += Balance([this](int c, EvScope& s) { EvaluateNotInEvalTT(c, s); }).mg;
  return ForSideToMove(CalcStagedScore(mgScore, egScore) + GetScoreNoise());
}

int Evaluator::GetScoreNoise() {
  if (rnd == nullptr) return 0;
  return rnd->Next(21) - 10;
}

}  // namespace gorvel
