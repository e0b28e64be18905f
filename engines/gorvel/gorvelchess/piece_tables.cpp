/*
 * Expands run-length text into 64-entry square tables and spreads them over an array by colour,
 * type and square. The static tables go through Decoded and decode_Evs once, during static
 * initialisation; each PieceTables object then copies six of them into its own pst. The
 * constructor therefore needs those statics to be initialised already. Type order is king, queen,
 * rook, bishop, knight, pawn, in pieceValue as in pst.
 */
#include "engines/gorvel/gorvelchess/piece_tables.h"

#include <cstdlib>
#include <vector>

#include "engines/gorvel/gorvelchess/bit_board.h"

namespace gorvel {

namespace {

PieceSquareTable Decoded(const std::string& text) {
  PieceSquareTable table{};
  PieceTables::decode_Evs(text, table);
  return table;
}

}  // namespace

void PieceTables::decode_Evs(const std::string& text, PieceSquareTable& table) {
  table.fill(0);
  std::vector<int> entries;
  std::size_t start = 0;
  // The last token sets start to size + 1, which ends the loop; an empty text gives one empty
  // token and a table of zeros.
  while (start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string token = text.substr(start, end - start);
    start = end + 1;
    if (token.empty()) continue;
    const std::size_t caret = token.find('^');
    if (caret != std::string::npos) {
      const int copies = std::atoi(token.c_str() + caret + 1);
      const bool reversed = token[0] == 'y';
      // A snapshot, because entries grows while it is being repeated and an insert from its own
      // range would be invalid. For the rook text, eight entries and x^8 add seven copies, giving
      // 64.
      const std::vector<int> written = entries;
      for (int n = 1; n < copies; ++n) {
        if (reversed)
          entries.insert(entries.end(), written.rbegin(), written.rend());
        else
          entries.insert(entries.end(), written.begin(), written.end());
      }
      break;
    }
    const std::size_t star = token.find('*');
    // atoi stops at the star, so "-4*2" yields the value -4 and, from behind the star, the count
    // 2.
    const int value = std::atoi(token.c_str());
    const int count = star == std::string::npos ? 1 : std::atoi(token.c_str() + star + 1);
    for (int n = 0; n < count; ++n) entries.push_back(value);
  }
  for (std::size_t i = 0; i < entries.size() && i < table.size(); ++i) table[i] = entries[i];
}

// CreateArrays: pawn, knight, bishop, rook, queen, king, king middle game,
// king end game.
const PieceSquareTable PieceTables::pawn_pcsq = Decoded(
    "0*8 -6 -4 1*4 -4 -6*2 -4 1 2*2 1 -4 -6*2 -4 2 8*2 2 -4 -6*2 "
    "-4 5 10*2 5 -4 -6 -4*2 1 5*2 1 -4*2 -6 -4 1 -24*2 1 -4 -6 0*8");
const PieceSquareTable PieceTables::knight_pcsq = Decoded(
    "-15*2 -8*4 -15*3 -10 0*4 -10 -15 -8 0 4*4 0 -8*2 0 4 8*2 4 0 -8*2 "
    "0 4 8*2 4 0 -8*2 0 4*4 0 -8 -15 -10 1 2*2 1 -10 -15*3 -8*4 -15*2");
const PieceSquareTable PieceTables::bishop_pcsq = Decoded(
    "-15 -10 -4*4 -10 -15 -10 0*6 -10 -4 0 2 4*2 2 0 -4*2 "
    "0 4 6*2 4 0 -4*2 0 4 6*2 4 0 -4*2 1 2 4*2 2 1 -4 -10 "
    "2 1*4 2 -10 -15 -10 -12 -4*2 -12 -10 -15");
const PieceSquareTable PieceTables::rook_pcsq = Decoded("0*2 2 4*2 2 0*2 x^8");
const PieceSquareTable PieceTables::queen_pcsq = Decoded(
    "0*10 1*4 0*4 1 2*2 1 0*4 2 3*2 2 0*4 "
    "2 3*2 2 0*4 1 2*2 1 0*4 1*4 0*2 -5*8");
const PieceSquareTable PieceTables::king_pcsq = Decoded("0");
const PieceSquareTable PieceTables::king_midgame_pcsq = Decoded("-40*48 -15*2 -20*4 -15*2 0 20 30 -30 0 -20 30 20");
const PieceSquareTable PieceTables::king_endgame_pcsq = Decoded(
    "0 10 20 30*2 20 10 0 10 20 30 40*2 30 20 10 "
    "20 30 40 50*2 40 30 20 30 40 50 60*2 50 40 30 y^2");

PieceTables::PieceTables() {
  pieceValue = {50000, 975, 500, 335, 325, 100};
  SetStaticPositionalScore();
}

void PieceTables::SetStaticPositionalScore() {
  const std::array<const PieceSquareTable*, 6> byType = {&king_pcsq,   &queen_pcsq,  &rook_pcsq,
                                                         &bishop_pcsq, &knight_pcsq, &pawn_pcsq};
  for (int t = 0; t < 6; ++t) {
    for (int s = 0; s < 64; ++s) {
      // Square 0 is a1, on the rank farthest from Black, so Black reads a diagram directly and
      // White through the flip.
      pst[Black][t][s] = (*byType[t])[s];
      pst[White][t][s] = (*byType[t])[BitBoard::flip[s]];
    }
  }
}

}  // namespace gorvel
