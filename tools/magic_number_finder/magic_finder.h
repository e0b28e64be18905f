// Finds engine 3's slider multipliers with their index widths and its pawn
// key seeds, reproducibly from one seed, and writes them as C++ source.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace gorvel::magic {

using u64 = std::uint64_t;

// Every multiplier and seed stays below this bound.
constexpr u64 kMultiplierLimit = u64{1} << 53;
constexpr u64 kDefaultSeed = 20261221;

struct MagicSet {
  std::array<u64, 64> rookMagic{};
  std::array<int, 64> rookIndexBits{};
  std::array<u64, 64> bishopMagic{};
  std::array<int, 64> bishopIndexBits{};
  std::array<std::array<u64, 64>, 2> pawnKeySeed{};
};

// Index width usually reached for a slider on the square: the number of
// squares that can block it (its rays without the board edge).
int UsualIndexBits(int square, bool rook);

// For each square, the narrowest width from the usual one upwards at which a
// multiplier is found within a fixed number of random tries.
MagicSet FindMagics(u64 seed);

std::string RenderMagicSource(const MagicSet& set, u64 seed);

}  // namespace gorvel::magic
