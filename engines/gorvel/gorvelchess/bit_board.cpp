/*
 * Builds the lookup tables behind the bit scans, lines and pawn attacks. The 16-bit tables belong
 * to the class and are compile-time constants; the constructor fills the rest for each object, and
 * nothing here changes them afterwards.
 */
#include "engines/gorvel/gorvelchess/bit_board.h"

#include <bit>
#include <cstdlib>

namespace gorvel {

namespace {

enum class ByteTable { Msb, Lsb, Pop };

// Initialize_msb_lsb: the highest set bit wins msb, the lowest lsb; 16 for
// no bit. Built by the compiler, so that loading the game costs no time.
constexpr std::array<std::int8_t, 65536> MakeByteTable(ByteTable kind) {
  std::array<std::int8_t, 65536> table{};
  for (unsigned v = 0; v < 65536; ++v) {
    const int msb = v == 0 ? 16 : std::bit_width(v) - 1;
    const int lsb = v == 0 ? 16 : std::countr_zero(v);
    const int pop = std::popcount(v);
    // For v = 80 (bits 4 and 6) the three kinds store msb 6, lsb 4 and pop 2.
    table[v] = static_cast<std::int8_t>(kind == ByteTable::Msb ? msb : kind == ByteTable::Lsb ? lsb : pop);
  }
  return table;
}

}  // namespace

constinit const std::array<std::int8_t, 65536> BitBoard::msb = MakeByteTable(ByteTable::Msb);
constinit const std::array<std::int8_t, 65536> BitBoard::lsb = MakeByteTable(ByteTable::Lsb);
constinit const std::array<std::int8_t, 65536> BitBoard::pop = MakeByteTable(ByteTable::Pop);

BitBoard::BitBoard() {
  // Identity and flip and the 16-bit tables are compile-time constants.
  InitializeRays();
  // Must follow InitializeRays, whose rays it reads.
  InitializeDirections();
  CreateBoxes();
  CreateFileRankBBs();
  CreatePawnAttackBBs();
}

void BitBoard::InitializeRays() {
  for (int s = 0; s < 64; ++s) {
    for (int d = 0; d < 8; ++d) {
      u64 ray = 0;
      int file = FileOf(s) + directionFileStep[d];
      int rank = RankOf(s) + directionRankStep[d];
      // The starting square is left out and the ray ends at the board's edge: from a1 north-east
      // it holds 9, 18 and so on to 63.
      while (file >= 0 && file < 8 && rank >= 0 && rank < 8) {
        ray |= Identity[file + 8 * rank];
        file += directionFileStep[d];
        rank += directionRankStep[d];
      }
      rays[s][d] = ray;
    }
  }
}

void BitBoard::InitializeDirections() {
  for (int a = 0; a < 64; ++a) {
    for (int b = 0; b < 64; ++b) {
      // Stays -1 for a square itself and for pairs on no common line: directions[0][18] is 4,
      // directions[0][17] is -1.
      directions[a][b] = -1;
      for (int d = 0; d < 8; ++d) {
        if (rays[a][d] & Identity[b]) {
          directions[a][b] = d;
          break;
        }
      }
    }
  }
}

u64 BitBoard::CalculateRectangularMasks(int square) {
  u64 mask = 0;
  for (int t = 0; t < 64; ++t) {
    const int df = std::abs(FileOf(t) - FileOf(square));
    const int dr = std::abs(RankOf(t) - RankOf(square));
    if (t != square && df <= 1 && dr <= 1) mask |= Identity[t];
  }
  return mask;
}

void BitBoard::CreateBoxes() {
  for (int s = 0; s < 64; ++s) box1[s] = CalculateRectangularMasks(s);
}

void BitBoard::CreateFileRankBBs() {
  for (int f = 0; f < 8; ++f) {
    u64 file = 0;
    for (int r = 0; r < 8; ++r) file |= Identity[f + 8 * r];
    // Only the file masks' complements are kept, ready for clearing a file with a single AND.
    notFileMask[f] = ~file;
  }
}

void BitBoard::CreatePawnAttackBBs() {
  for (int s = 0; s < 64; ++s) {
    u64 white = 0;
    u64 black = 0;
    // White squares on the first rank get a mask too, because attack tests look from the king's
    // square: e1 gives 11 and 13, where black pawns would check.
    if (s <= 55) {
      // The file test stops wrapping round the edge: from a2 (8), s + 7 would be h2 (15).
      if (FileOf(s) > 0) white |= Identity[s + 7];
      if (FileOf(s) < 7) white |= Identity[s + 9];
    }
    if (s >= 8) {
      if (FileOf(s) > 0) black |= Identity[s - 9];
      if (FileOf(s) < 7) black |= Identity[s - 7];
    }
    pawnAttacks[White][s] = white;
    pawnAttacks[Black][s] = black;
  }
}

}  // namespace gorvel
