// Slider and pawn-move lookup tables of engine 3: one multiplication, one
// shift and one read per lookup.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engines/gorvel/gorvelchess/bit_board.h"

namespace gorvel {

class MagicMoves {
 public:
  // Index multipliers (each below 2^53) and index widths, written by the
  // magic number finder; see magic_numbers.cpp.
  static const std::array<u64, 64> rookMagic;
  static const std::array<u64, 64> bishopMagic;
  static const std::array<int, 64> rookIndexBits;
  static const std::array<int, 64> bishopIndexBits;
  static const std::array<std::array<u64, 64>, 2> pawnKeySeed;

  MagicMoves();
  // The lists point into the object's own storage.
  MagicMoves(const MagicMoves&) = delete;
  MagicMoves& operator=(const MagicMoves&) = delete;

  u64 Rmagic(int square, u64 occupancy) const {
    return rookAttacks[square][((occupancy & rookMask[square]) * rookMagic[square]) >> rookShift[square]];
  }
  u64 Bmagic(int square, u64 occupancy) const {
    return bishopAttacks[square][((occupancy & bishopMask[square]) * bishopMagic[square]) >> bishopShift[square]];
  }
  u64 Qmagic(int square, u64 occupancy) const { return Bmagic(square, occupancy) | Rmagic(square, occupancy); }
  // Forward steps and captures of a pawn of `color` on `square`; the
  // occupancy includes the en-passant square when one is open.
  u64 PawnTargets(int color, int square, u64 occupancy) const {
    return pawnMoveTable[color][square][((occupancy & pawnMoveMask[color][square]) * pawnKey[color][square]) >> 60];
  }

  // The construction rules, also used by the finder and the tests.
  static u64 RookMaskOf(int square);
  static u64 BishopMaskOf(int square);
  // Attack set by walking each direction up to and including the first
  // occupied square.
  static u64 RookAttacksSlow(int square, u64 occupancy);
  static u64 BishopAttacksSlow(int square, u64 occupancy);
  static u64 PawnMoveMaskOf(int color, int square);
  static u64 PawnTargetsSlow(int color, int square, u64 occupancy);
  // The n-th subset (bit k of n picks the k-th lowest square) of mask.
  static u64 Permutation(u64 mask, u64 n);
  static u64 PawnKeyOf(u64 seed) { return seed | (seed << 32); }

  std::array<u64, 64> rookMask{};
  std::array<u64, 64> bishopMask{};
  std::array<const u64*, 64> rookAttacks{};
  std::array<const u64*, 64> bishopAttacks{};
  std::array<std::array<u64, 64>, 2> pawnMoveMask{};
  std::array<std::array<std::array<u64, 16>, 64>, 2> pawnMoveTable{};
  std::array<std::array<u64, 64>, 2> pawnKey{};

  // Entries of all rook and all bishop lists together.
  std::size_t RookTableSize() const { return rookTable_.size(); }
  std::size_t BishopTableSize() const { return bishopTable_.size(); }
  // For tests that break a table on purpose.
  u64* MutableRookEntry(int square, std::size_t index) { return &rookTable_[rookOffset_[square] + index]; }

 private:
  void prepare_tables();

  std::array<int, 64> rookShift{};
  std::array<int, 64> bishopShift{};
  std::array<std::size_t, 64> rookOffset_{};
  std::array<std::size_t, 64> bishopOffset_{};
  std::vector<u64> rookTable_;
  std::vector<u64> bishopTable_;
};

}  // namespace gorvel
