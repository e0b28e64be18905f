/*
 * Both answers come from one count of the men on the 64 squares; no move is played and the side to
 * move does not matter. A man that settles the question returns true at once, so after the loop
 * the side has at most minor pieces beside its king, and the closing lines judge those by number
 * and by the colours of the bishops' squares.
 */
#include "app/rules/mating_material.h"

#include <cctype>

namespace rules {

bool CanMate(const Position& position, bool white) {
  int knights = 0, bishops = 0, others = 0;
  bool lightBishop = false, darkBishop = false;
  for (int square = 0; square < 64; ++square) {
    const char piece = position.At(square);
    if (!std::isalpha(static_cast<unsigned char>(piece))) continue;
    const bool mine = (std::isupper(static_cast<unsigned char>(piece)) != 0) == white;
    const char kind = static_cast<char>(std::tolower(static_cast<unsigned char>(piece)));
    if (!mine) {
      // Counted because these men can hem in their own king, which a lone minor piece, or bishops
      // on one colour, depends on.
      if (kind != 'k') ++others;
      continue;
    }
    if (kind == 'p' || kind == 'r' || kind == 'q') return true;
    if (kind == 'n') ++knights;
    if (kind == 'b') {
      ++bishops;
      ((square % 8 + square / 8) % 2 == 1 ? lightBishop : darkBishop) = true;
    }
  }
  const int minors = knights + bishops;
  if (minors == 0) return false;
  if (minors == 1) return others > 0;
  if (knights > 0 || (lightBishop && darkBishop)) return true;
  return others > 0;
}

bool CanForceMate(const Position& position, bool white) {
  int knights = 0, bishops = 0;
  bool lightBishop = false, darkBishop = false;
  for (int square = 0; square < 64; ++square) {
    const char piece = position.At(square);
    if (!std::isalpha(static_cast<unsigned char>(piece))) continue;
    const char kind = static_cast<char>(std::tolower(static_cast<unsigned char>(piece)));
    // A pawn of either side can still promote or be won.
    if (kind == 'p') return true;
    if ((std::isupper(static_cast<unsigned char>(piece)) != 0) != white) continue;
    if (kind == 'r' || kind == 'q') return true;
    if (kind == 'n') ++knights;
    if (kind == 'b') {
      ++bishops;
      ((square % 8 + square / 8) % 2 == 1 ? lightBishop : darkBishop) = true;
    }
  }
  if (knights + bishops <= 1) return false;
  // With no bishop, two knights give false and three give true.
  if (bishops == 0) return knights > 2;
  return knights > 0 || (lightBishop && darkBishop);
}

}  // namespace rules
