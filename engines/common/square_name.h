// Square names for every engine: squares 0..63 with a1 = 0, b1 = 1, ..., h8 = 63.
#pragma once

#include <string>
#include <string_view>

namespace chess {

constexpr int FileOf(int square) { return square % 8; }
constexpr int RankOf(int square) { return square / 8; }
constexpr int SquareAt(int file, int rank) { return rank * 8 + file; }
constexpr bool IsSquare(int square) { return square >= 0 && square < 64; }

// "e4"; "" for a number that is no square.
inline std::string SquareName(int square) {
  if (!IsSquare(square)) return "";
  return {static_cast<char>('a' + FileOf(square)), static_cast<char>('1' + RankOf(square))};
}

// The square a two-letter name gives; -1 for any other text.
constexpr int ParseSquare(std::string_view name) {
  if (name.size() != 2) return -1;
  const char f = name[0];
  const char r = name[1];
  if (f < 'a' || f > 'h' || r < '1' || r > '8') return -1;
  return SquareAt(f - 'a', r - '1');
}

}  // namespace chess
