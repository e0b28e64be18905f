/*
 * Fills the slider and pawn tables once, at construction. For each square it runs through all
 * subsets of the squares that matter, works out the answer by slow stepping and stores it at the
 * index that the inline lookups in the header will compute. Mask, multiplier and shift must
 * therefore be the same here and there.
 */
#include "engines/gorvel/gorvelchess/magic_moves.h"

namespace gorvel {

namespace {

// Squares are numbered file + 8 * rank, so 8 is one rank up and 1 is one file towards h.
constexpr std::array<int, 4> kRookSteps = {-8, 8, 1, -1};
constexpr std::array<int, 4> kBishopSteps = {-9, 7, -7, 9};

bool IsInner(int square) {
  return FileOf(square) >= 1 && FileOf(square) <= 6 && RankOf(square) >= 1 && RankOf(square) <= 6;
}

// Walks one step direction from square to the edge (gdir); stops after the
// first square that is in `stopAt`.
u64 Walk(int square, int step, u64 stopAt) {
  u64 squares = 0;
  int s = square;
  for (;;) {
    const int file = FileOf(s);
    const int next = s + step;
    if (next < 0 || next > 63) break;
    // A step that wraps around a file edge leaves the board.
    const int fileStep = FileOf(next) - file;
    // From 7 (h1) a step of 1 gives 8 (a2): the file drops from 7 to 0, so the walk ends.
    if (fileStep > 1 || fileStep < -1) break;
    s = next;
    squares |= BitBoard::Identity[s];
    // The blocker is added before this test, so it belongs to the result whatever its colour;
    // callers mask out their own pieces.
    if (stopAt & BitBoard::Identity[s]) break;
  }
  return squares;
}

// For an inner square the board's edge is dropped, since a walk ends there whether or not it is
// occupied: a rook on d4 keeps 10 of its 14 squares. A square on the edge keeps its full lines,
// because blockers along that edge do matter.
u64 MaskOf(int square, const std::array<int, 4>& steps) {
  u64 mask = 0;
  for (int step : steps) mask |= Walk(square, step, 0);
  if (IsInner(square)) {
    u64 inner = 0;
    for (int s = 0; s < 64; ++s)
      if (IsInner(s)) inner |= BitBoard::Identity[s];
    mask &= inner;
  }
  return mask;
}

u64 AttacksOf(int square, u64 occupancy, const std::array<int, 4>& steps) {
  u64 attacks = 0;
  for (int step : steps) attacks |= Walk(square, step, occupancy);
  return attacks;
}

// Two occupancies may share an index only if their attack sets are equal; otherwise the later
// write would replace the earlier answer. The list must hold 2^bits entries.
void Fill(int square, u64 mask, u64 magic, int bits, bool rook, u64* table) {
  const u64 count = u64{1} << BitBoard::PopCount(mask);
  for (u64 j = 0; j < count; ++j) {
    const u64 occupancy = MagicMoves::Permutation(mask, j);
    const u64 index = (occupancy * magic) >> (64 - bits);
    table[index] =
        rook ? MagicMoves::RookAttacksSlow(square, occupancy) : MagicMoves::BishopAttacksSlow(square, occupancy);
  }
}

}  // namespace

u64 MagicMoves::RookMaskOf(int square) { return MaskOf(square, kRookSteps); }
u64 MagicMoves::BishopMaskOf(int square) { return MaskOf(square, kBishopSteps); }
u64 MagicMoves::RookAttacksSlow(int square, u64 occupancy) { return AttacksOf(square, occupancy, kRookSteps); }
u64 MagicMoves::BishopAttacksSlow(int square, u64 occupancy) { return AttacksOf(square, occupancy, kBishopSteps); }

// With mask squares 1, 4 and 9, n = 5 (binary 101) picks 1 and 9. Counting n from 0 to 2^3 - 1
// yields each subset once.
u64 MagicMoves::Permutation(u64 mask, u64 n) {
  u64 occupancy = 0;
  for (int k = 0; mask != 0; ++k) {
    const int s = BitBoard::LSB(mask);
    mask &= mask - 1;
    if ((n >> k) & 1) occupancy |= BitBoard::Identity[s];
  }
  return occupancy;
}

// At most four squares matter to a pawn: one step, two captures and, from its first rank, the
// double step. That is why 16 table entries are enough.
u64 MagicMoves::PawnMoveMaskOf(int color, int square) {
  const int rank = RankOf(square);
  if (rank == 0 || rank == 7) return 0;
  const int f = color == White ? square + 8 : square - 8;
  u64 mask = BitBoard::Identity[f];
  if (FileOf(square) > 0) mask |= BitBoard::Identity[f - 1];
  if (FileOf(square) < 7) mask |= BitBoard::Identity[f + 1];
  if (color == White && rank == 1) mask |= BitBoard::Identity[square + 16];
  if (color == Black && rank == 6) mask |= BitBoard::Identity[square - 16];
  return mask;
}

u64 MagicMoves::PawnTargetsSlow(int color, int square, u64 occupancy) {
  const int rank = RankOf(square);
  if (rank == 0 || rank == 7) return 0;
  const int f = color == White ? square + 8 : square - 8;
  u64 targets = 0;
  const bool forwardEmpty = (occupancy & BitBoard::Identity[f]) == 0;
  if (forwardEmpty) targets |= BitBoard::Identity[f];
  // Occupancy carries no colour, so a diagonal holding an own piece is offered too and the caller
  // removes it.
  if (FileOf(square) > 0 && (occupancy & BitBoard::Identity[f - 1])) targets |= BitBoard::Identity[f - 1];
  if (FileOf(square) < 7 && (occupancy & BitBoard::Identity[f + 1])) targets |= BitBoard::Identity[f + 1];
  const bool doubleStep = (color == White && rank == 1) || (color == Black && rank == 6);
  if (doubleStep) {
    const int d = color == White ? square + 16 : square - 16;
    // The double step needs both squares ahead to be empty.
    if (forwardEmpty && (occupancy & BitBoard::Identity[d]) == 0) targets |= BitBoard::Identity[d];
  }
  return targets;
}

MagicMoves::MagicMoves() { prepare_tables(); }

void MagicMoves::prepare_tables() {
  std::size_t rookEntries = 0;
  std::size_t bishopEntries = 0;
  // Lists of different lengths lie back to back, so all offsets are summed and the storage sized
  // before any pointer into it is taken.
  for (int s = 0; s < 64; ++s) {
    rookOffset_[s] = rookEntries;
    bishopOffset_[s] = bishopEntries;
    rookEntries += std::size_t{1} << rookIndexBits[s];
    bishopEntries += std::size_t{1} << bishopIndexBits[s];
  }
  rookTable_.assign(rookEntries, 0);
  bishopTable_.assign(bishopEntries, 0);
  for (int s = 0; s < 64; ++s) {
    rookMask[s] = RookMaskOf(s);
    bishopMask[s] = BishopMaskOf(s);
    rookShift[s] = 64 - rookIndexBits[s];
    bishopShift[s] = 64 - bishopIndexBits[s];
    Fill(s, rookMask[s], rookMagic[s], rookIndexBits[s], true, &rookTable_[rookOffset_[s]]);
    Fill(s, bishopMask[s], bishopMagic[s], bishopIndexBits[s], false, &bishopTable_[bishopOffset_[s]]);
    rookAttacks[s] = &rookTable_[rookOffset_[s]];
    bishopAttacks[s] = &bishopTable_[bishopOffset_[s]];
    for (int c = 0; c < 2; ++c) {
      const u64 mask = PawnMoveMaskOf(c, s);
      pawnMoveMask[c][s] = mask;
      pawnKey[c][s] = PawnKeyOf(pawnKeySeed[c][s]);
      pawnMoveTable[c][s].fill(0);
      const u64 count = u64{1} << BitBoard::PopCount(mask);
      for (u64 j = 0; j < count; ++j) {
        const u64 occupancy = Permutation(mask, j);
        // The shift by 60 leaves four bits, an index of 0 to 15.
        pawnMoveTable[c][s][(occupancy * pawnKey[c][s]) >> 60] = PawnTargetsSlow(c, s, occupancy);
      }
    }
  }
}

}  // namespace gorvel
