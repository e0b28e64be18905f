// Bit helpers, rays, neighbourhoods and pawn attack masks of engine 3.
// Bit s of a bitboard stands for square s (a1 = 0, h1 = 7, a8 = 56, h8 = 63).
#pragma once

#include <array>
#include <cstdint>

namespace gorvel {

using u64 = std::uint64_t;

constexpr int White = 0;
constexpr int Black = 1;

// Piece types.
constexpr int King = 0;
constexpr int Queen = 1;
constexpr int Rook = 2;
constexpr int Bishop = 3;
constexpr int Knight = 4;
constexpr int Pawn = 5;

constexpr int FileOf(int square) { return square & 7; }
constexpr int RankOf(int square) { return square >> 3; }

namespace bit_tables {

constexpr std::array<u64, 64> MakeIdentity() {
  std::array<u64, 64> t{};
  for (int s = 0; s < 64; ++s) t[s] = u64{1} << s;
  return t;
}

constexpr std::array<int, 64> MakeFlip() {
  std::array<int, 64> t{};
  for (int s = 0; s < 64; ++s) t[s] = (56 - 8 * RankOf(s)) + FileOf(s);
  return t;
}

}  // namespace bit_tables

class BitBoard {
 public:
  // Class-wide and read-only, so every engine object shares them safely.
  static constexpr std::array<u64, 64> Identity = bit_tables::MakeIdentity();
  static constexpr std::array<int, 64> flip = bit_tables::MakeFlip();
  // Bit scans of 16-bit values, filled before main runs; 16 for 0.
  static const std::array<std::int8_t, 65536> msb;
  static const std::array<std::int8_t, 65536> lsb;
  static const std::array<std::int8_t, 65536> pop;

  // Direction numbers: 0 north, 1 east, 2 south, 3 west (the rook
  // directions), 4 north-east, 5 south-east, 6 south-west, 7 north-west.
  static constexpr std::array<int, 8> directionFileStep = {0, 1, 0, -1, 1, 1, -1, -1};
  static constexpr std::array<int, 8> directionRankStep = {1, 0, -1, 0, 1, -1, -1, 1};

  BitBoard();

  // Callers never pass an empty bitboard to MSB or LSB.
  static int MSB(u64 b) {
    if (b >> 48) return msb[b >> 48] + 48;
    if ((b >> 32) & 0xFFFF) return msb[(b >> 32) & 0xFFFF] + 32;
    if ((b >> 16) & 0xFFFF) return msb[(b >> 16) & 0xFFFF] + 16;
    return msb[b & 0xFFFF];
  }
  static int LSB(u64 b) {
    if (b & 0xFFFF) return lsb[b & 0xFFFF];
    if ((b >> 16) & 0xFFFF) return lsb[(b >> 16) & 0xFFFF] + 16;
    if ((b >> 32) & 0xFFFF) return lsb[(b >> 32) & 0xFFFF] + 32;
    return lsb[b >> 48] + 48;
  }
  static int PopCount(u64 b) {
    return pop[b & 0xFFFF] + pop[(b >> 16) & 0xFFFF] + pop[(b >> 32) & 0xFFFF] + pop[b >> 48];
  }

  std::array<std::array<u64, 8>, 64> rays{};
  std::array<std::array<int, 64>, 64> directions{};
  std::array<u64, 64> box1{};
  std::array<u64, 8> notFileMask{};
  std::array<std::array<u64, 64>, 2> pawnAttacks{};

 private:
  void InitializeRays();
  void InitializeDirections();
  void CreateBoxes();
  void CreateFileRankBBs();
  void CreatePawnAttackBBs();
  static u64 CalculateRectangularMasks(int square);
};

}  // namespace gorvel
