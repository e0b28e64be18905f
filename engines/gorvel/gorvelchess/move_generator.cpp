/*
 * Builds the move lists for the side to move. The constructor tabulates the moves that depend on
 * no position; the board, attack and table pointers must be set before generating. Full generation
 * feeds ForEachMove into AddMove, which adds the capture code and, if wanted, the exchange value.
 * Quiescence generation walks the piece lists itself and takes back losing captures just after
 * adding them.
 */
#include "engines/gorvel/gorvelchess/move_generator.h"

#include "engines/gorvel/gorvelchess/attack.h"
#include "engines/gorvel/gorvelchess/board.h"
#include "engines/gorvel/gorvelchess/magic_moves.h"

namespace gorvel {

namespace {

constexpr int kKingOffsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
constexpr int kKnightOffsets[8][2] = {{-1, -2}, {1, -2}, {-2, -1}, {2, -1}, {1, 2}, {-1, 2}, {2, 1}, {-2, 1}};

// File and rank are bounded separately, so an offset past the h-file is dropped instead of
// wrapping to the next rank.
u64 OffsetTargets(int square, const int (&offsets)[8][2]) {
  u64 targets = 0;
  for (const auto& offset : offsets) {
    const int file = FileOf(square) + offset[0];
    const int rank = RankOf(square) + offset[1];
    if (file >= 0 && file < 8 && rank >= 0 && rank < 8) targets |= BitBoard::Identity[file + 8 * rank];
  }
  return targets;
}

}  // namespace

MoveGenerator::MoveGenerator() {
  GenerateEmptyBoardKingMoves();
  GenerateEmptyBoardKnightMoves();
  GenerateEmptyBoardPawn1StepMoves();
  GenerateCastleSquares();
}

void MoveGenerator::GenerateEmptyBoardKingMoves() {
  for (int s = 0; s < 64; ++s) kingMoves[s] = OffsetTargets(s, kKingOffsets);
}

void MoveGenerator::GenerateEmptyBoardKnightMoves() {
  for (int s = 0; s < 64; ++s) knightMoves[s] = OffsetTargets(s, kKnightOffsets);
}

void MoveGenerator::GenerateEmptyBoardPawn1StepMoves() {
  for (int s = 0; s < 64; ++s) {
    // Ranks 0 and 7 get an empty set, as s + 8 or s - 8 could leave the board there.
    const bool inner = RankOf(s) >= 1 && RankOf(s) <= 6;
    pawnStep1[White][s] = inner ? BitBoard::Identity[s + 8] : 0;
    pawnStep1[Black][s] = inner ? BitBoard::Identity[s - 8] : 0;
  }
}

void MoveGenerator::GenerateCastleSquares() {
  for (int c = 0; c < 2; ++c) {
    const int base = 56 * c;
    const auto& bit = BitBoard::Identity;
    longCastleEmpty[c] = bit[base + 1] | bit[base + 2] | bit[base + 3];
    shortCastleEmpty[c] = bit[base + 5] | bit[base + 6];
    // The square at base + 1 is passed by the rook alone: it must be empty but may be attacked, so
    // it is absent here.
    longCastleSafe[c] = bit[base + 2] | bit[base + 3] | bit[base + 4];
    shortCastleSafe[c] = bit[base + 4] | bit[base + 5] | bit[base + 6];
    longRookSquare[c] = base;
    shortRookSquare[c] = base + 7;
  }
}

void MoveGenerator::GenerateMoves(MoveList& list) { Generate<true>(list); }
void MoveGenerator::GenerateMovesUnscored(MoveList& list) { Generate<false>(list); }

// The capture code is victim + 8 * mover: a knight (4) taking a queen (1) gives 33, and pawn takes
// pawn gives 45. The highest code is 45, so NoCapture (63) cannot be mistaken for a capture.
template <bool scored>
void MoveGenerator::AddMove(MoveList& list, int kind, int from, int to) {
  const int captured = board->squareContent[to].pieceType;
  int captureInfo = NoCapture;
  int see = 0;
  if (kind <= Pawn) {
    if (captured != -1) {
      captureInfo = captured + 8 * kind;
      if constexpr (scored) see = attack->SEE(kind, from, to);
    }
  } else if (kind == EnPassant) {
    // The target square is empty in an en-passant capture, so the victim cannot be read from the
    // board.
    captureInfo = EnPassantCapture;
    if constexpr (scored) see = attack->SEE(kind, from, to);
  } else if (kind >= PromoteQueen && kind <= PromoteKnight) {
    // The mover is coded as a pawn, not as the new piece, and the exchange value stays 0 even when
    // the promotion captures.
    if (captured != -1) captureInfo = captured + 8 * Pawn;
  }
  list.Add({from, to, kind, captureInfo, see});
}

template <bool scored>
void MoveGenerator::Generate(MoveList& list) {
  moveList = &list;
  list.Clear();
  ForEachMove([&](int kind, int from, int to) { AddMove<scored>(list, kind, from, to); });
}

void MoveGenerator::AddQuiescenceMove(MoveList& list, int kind, int from, int to) {
  AddMove<true>(list, kind, from, to);
  const Move& added = list[list.count - 1];
  // Even exchanges stay, since only negative values are dropped. En passant and promotions have
  // kinds above 10 and stay whatever their value. Lowering the count is enough to remove the last
  // entry.
  if (added.moveType < 10 && added.seeScore < 0) --list.count;
}

void MoveGenerator::GenerateQuiescenceMoves(MoveList& list) {
  moveList = &list;
  list.Clear();
  const Board& b = *board;
  const int c = b.colorToMove;
  const u64 enemy = b.colorPieces[c ^ 1];
  const u64 all = b.allPieces;
  auto addCaptures = [&](int kind, int from, u64 targets) {
    targets &= enemy;
    while (targets) {
      const int to = BitBoard::LSB(targets);
      targets &= targets - 1;
      AddQuiescenceMove(list, kind, from, to);
    }
  };

  // Entry 0 is read without checking the count, so the side to move must have a king.
  const int king = b.pieceList[c][King][0];
  addCaptures(King, king, kingMoves[king]);
  for (int i = 0; i < b.pieceCount[c][Queen]; ++i) {
    const int s = b.pieceList[c][Queen][i];
    addCaptures(Queen, s, magicMoves->Qmagic(s, all));
  }
  for (int i = 0; i < b.pieceCount[c][Rook]; ++i) {
    const int s = b.pieceList[c][Rook][i];
    addCaptures(Rook, s, magicMoves->Rmagic(s, all));
  }
  for (int i = 0; i < b.pieceCount[c][Bishop]; ++i) {
    const int s = b.pieceList[c][Bishop][i];
    addCaptures(Bishop, s, magicMoves->Bmagic(s, all));
  }
  for (int i = 0; i < b.pieceCount[c][Knight]; ++i) {
    const int s = b.pieceList[c][Knight][i];
    addCaptures(Knight, s, knightMoves[s]);
  }

  const auto& pawnAttacks = bitboard->pawnAttacks[c];
  for (int i = 0; i < b.pieceCount[c][Pawn]; ++i) {
    const int s = b.pieceList[c][Pawn][i];
    if (pawnAttacks[s] & enemy) {
      const int left = c == White ? s + 7 : s - 9;
      const int right = c == White ? s + 9 : s - 7;
      // A missing side becomes -1: for a white pawn on a2 (8), left would be 15, which is h2. For
      // both colours the lower square comes first.
      for (int to : {FileOf(s) > 0 ? left : -1, FileOf(s) < 7 ? right : -1}) {
        if (to < 0 || !(enemy & BitBoard::Identity[to])) continue;
        // A capture onto the last rank promotes; a pawn never stays there.
        AddQuiescenceMove(list, OnLastRank(c, to) ? PromoteQueen : Pawn, s, to);
      }
    }
    // The en-passant square is empty and so not in the enemy set; it needs its own test.
    if (b.epSquare >= 0 && (pawnAttacks[s] & BitBoard::Identity[b.epSquare]))
      AddQuiescenceMove(list, EnPassant, s, b.epSquare);
  }

  // Quiet promotions get a second pass over the pawns, so they follow all captures in the list.
  // The step set holds a single square, which LSB extracts.
  const int seventhRank = c == White ? 6 : 1;
  for (int i = 0; i < b.pieceCount[c][Pawn]; ++i) {
    const int s = b.pieceList[c][Pawn][i];
    if (RankOf(s) == seventhRank && (all & pawnStep1[c][s]) == 0)
      AddQuiescenceMove(list, PromoteQueen, s, BitBoard::LSB(pawnStep1[c][s]));
  }
}

// The tested set includes the king's own square, so castling out of check is refused as well:
// White's short castling tests 4, 5 and 6. Whether the squares are empty is tested during
// generation, not here.
bool MoveGenerator::CastleIsLegal(int kind) const {
  const int c = board->colorToMove;
  u64 squares;
  if (kind == CastleLong) {
    squares = longCastleSafe[c];
  } else if (kind == CastleShort) {
    squares = shortCastleSafe[c];
  } else {
    board->logPrint("Invalid CastleType");
    return false;
  }
  while (squares) {
    if (attack->IsAttackedBy(BitBoard::LSB(squares), board->enemyColor)) return false;
    squares &= squares - 1;
  }
  return true;
}

}  // namespace gorvel
