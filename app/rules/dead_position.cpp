#include "app/rules/dead_position.h"

#include "engines/common/square_name.h"

namespace rules {

bool IsDeadPosition(const Position& position) {
  int knights = 0;
  int bishops = 0;
  int bishopColours = 0;  // bit 0 dark squares, bit 1 light
  for (int sq = 0; sq < 64; ++sq) {
    switch (position.At(sq)) {
      case '.':
      case 'K':
      case 'k':
        break;
      case 'N':
      case 'n':
        ++knights;
        break;
      case 'B':
      case 'b':
        ++bishops;
        bishopColours |= 1 << ((chess::FileOf(sq) + chess::RankOf(sq)) & 1);
        break;
      default:
        return false;  // a pawn, rook or queen can still mate
    }
  }
  if (knights + bishops <= 1) return true;
  return knights == 0 && bishopColours != 3;
}

}  // namespace rules
