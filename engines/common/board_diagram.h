// The board as text lines, White at the bottom, for the front end's "d".
#pragma once

#include <string>

#include "engines/common/fen_position.h"
#include "engines/common/square_name.h"

namespace chess {

inline std::string BoardDiagram(const FenPosition& position) {
  const std::string rule = "   +---+---+---+---+---+---+---+---+\n";
  std::string s = rule;
  for (int rank = 7; rank >= 0; --rank) {
    s += ' ';
    s += static_cast<char>('1' + rank);
    s += " |";
    for (int file = 0; file < 8; ++file) {
      const char c = position.At(SquareAt(file, rank));
      s += ' ';
      s += c == '.' ? ' ' : c;
      s += " |";
    }
    s += '\n' + rule;
  }
  s += "     a   b   c   d   e   f   g   h\n";
  return s;
}

}  // namespace chess
