// Coordinate move text in both directions ("e2e4", "e7e8q").
#include "tarvo_chess.h"

namespace tarvo {

// The null move gives an empty text. Bits 12 and 13 choose the promotion letter, so 0 gives "n"
// and 3 gives "q".
std::string TarvoChess::move_to_string(i64 move) const {
  if (move == MoveNull) return "";
  std::string text = square_to_string(MOVE_FROM(move)) + square_to_string(MOVE_TO(move));
  if (MOVE_IS_PROMOTE(move)) text += "nbrq"[(move >> 12) & 3];
  return text;
}

i64 TarvoChess::move_from_string(std::string_view text, const board_t& board) const {
  const i64 from = square_from_string(text.substr(0, 2));
  // Text under four characters leaves to at 0 and so ends in MoveNone.
  const i64 to = text.size() >= 4 ? square_from_string(text.substr(2, 2)) : 0;
  if (from == 0 || to == 0) return MoveNone;

  i64 move = MOVE_MAKE(from, to);
  if (text.size() >= 5) {
    switch (text[4]) {
      case 'n':
        move |= MovePromoteKnight;
        break;
      case 'b':
        move |= MovePromoteBishop;
        break;
      case 'r':
        move |= MovePromoteRook;
        break;
      case 'q':
        move |= MovePromoteQueen;
        break;
      default:
        break;
    }
  }
  const i64 piece = board.square[static_cast<std::size_t>(from)];
  // The text cannot mark en passant or castling, so the piece on from decides. The flag bits are
  // cleared first, so a stray fifth letter cannot mix with the special flag.
  if (PIECE_IS_PAWN(piece) && to == board.ep_square) {
    move = (move & ~MoveFlags) | MoveEnPassant;
  } else if (PIECE_IS_KING(piece) && (to - from == 2 || to - from == -2)) {
    move = (move & ~MoveFlags) | MoveCastle;
  }
  return move;
}

}  // namespace tarvo
