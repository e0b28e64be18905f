// Square and piece tables, distances, castle masks and the board record.
#include <algorithm>
#include <cstdlib>

#include "tarvo_chess.h"

namespace tarvo {

// Builds square_to_64 as the inverse of square_from_64; squares off the 8x8 area keep -1. Both end
// ranks are marked as promotion squares with no regard to colour, so a caller must check for a
// pawn itself.
void TarvoChess::square_init() {
  square_to_64.fill(-1);
  square_is_promote.fill(false);
  for (i64 sq = 0; sq < 64; ++sq) {
    const i64 square = square_from_64[static_cast<std::size_t>(sq)];
    square_to_64[static_cast<std::size_t>(square)] = sq;
    if (square_rank(sq) == 0 || square_rank(sq) == 7) square_is_promote[static_cast<std::size_t>(square)] = true;
  }
}

// Codes 2k and 2k+1 of the twelve are one kind in two colours, so i / 2 gives both the same order;
// board_init_list sorts by it, highest first.
void TarvoChess::piece_init() {
  piece_to_12.fill(-1);
  piece_order.fill(-1);
  for (i64 i = 0; i < 12; ++i) {
    const auto code = static_cast<std::size_t>(piece_from_12[static_cast<std::size_t>(i)]);
    piece_to_12[code] = i;
    piece_order[code] = i / 2;
  }
  // Steps on a board 16 squares wide: 33 is two ranks up and one file right. The 0 after the last
  // step ends each list.
  static constexpr std::array<i64, 9> knight = {-33, -31, -18, -14, 14, 18, 31, 33, 0};
  static constexpr std::array<i64, 9> bishop = {-17, -15, 15, 17, 0};
  static constexpr std::array<i64, 9> rook = {-16, -1, 1, 16, 0};
  static constexpr std::array<i64, 9> queen = {-17, -16, -15, -1, 1, 15, 16, 17, 0};
  for (auto& inc : piece_inc) inc.fill(0);
  for (i64 flag : {WhiteFlag, BlackFlag}) {
    piece_inc[static_cast<std::size_t>(KnightFlag | flag)] = knight;
    piece_inc[static_cast<std::size_t>(BishopFlag | flag)] = bishop;
    piece_inc[static_cast<std::size_t>(RookFlag | flag)] = rook;
    piece_inc[static_cast<std::size_t>(QueenFlags | flag)] = queen;
    piece_inc[static_cast<std::size_t>(KingFlag | flag)] = queen;
  }
}

// The index is the difference of two squares plus 119, which runs from 0 to 238. Two ranks and one
// file apart gives 32 + 1 + 119 = 152, and the entry is the larger part, 2 king steps.
void TarvoChess::distance_init() {
  distance.fill(-1);
  for (i64 dr = -7; dr <= 7; ++dr)
    for (i64 df = -7; df <= 7; ++df)
      distance[static_cast<std::size_t>(dr * 16 + df + 119)] = std::max(std::abs(dr), std::abs(df));
}

// Each mask holds the castling rights that do not depend on its square; a king's home square drops
// both rights of its side, a rook's corner one.
void TarvoChess::castle_init() {
  castle_mask.fill(15);
  castle_mask[E1] &= ~(FlagsWhiteKingCastle | FlagsWhiteQueenCastle);
  castle_mask[H1] &= ~FlagsWhiteKingCastle;
  castle_mask[A1] &= ~FlagsWhiteQueenCastle;
  castle_mask[E8] &= ~(FlagsBlackKingCastle | FlagsBlackQueenCastle);
  castle_mask[H8] &= ~FlagsBlackKingCastle;
  castle_mask[A8] &= ~FlagsBlackQueenCastle;
}

std::string TarvoChess::square_to_string(i64 square) const {
  return {file_to_char(SQUARE_FILE(square)), rank_to_char(SQUARE_RANK(square))};
}

// Returns 0 for bad text, which is no playing square (a1 is 68). Characters after the second are
// ignored.
i64 TarvoChess::square_from_string(std::string_view text) const {
  if (text.size() < 2) return 0;
  if (text[0] < 'a' || text[0] > 'h' || text[1] < '1' || text[1] > '8') return 0;
  return SQUARE_MAKE(file_from_char(text[0]), rank_from_char(text[1]));
}

// Resets squares and state only. Lists, counts, sums and keys stay stale until board_init_list
// derives them.
void TarvoChess::board_clear(board_t& board) {
  board.square.fill(Edge);
  for (const i64 square : square_from_64) board.square[static_cast<std::size_t>(square)] = Empty;
  board.turn = ColourNone;
  board.castle_flags = 0;
  board.ep_square = 0;
  board.ply_count = 0;
}

// Keeps the move number of dst; a caller that wants the source's number assigns it afterwards, as
// board_from_fen does.
void TarvoChess::board_copy(board_t& dst, const board_t& src) {
  const i64 move_number = dst.move_number;
  dst = src;
  dst.move_number = move_number;
}

void TarvoChess::board_trim_keys(board_t& board) {
  // Room for the deepest search line stays above the game's keys.
  if (board.stack_size < KeyStackSize - 2 * HeightMax) return;
  // Moves the newest KeyHistoryMax keys to the front. The constants must keep KeyStackSize - 2 *
  // HeightMax at or above KeyHistoryMax, or this would start before the array.
  const auto top = board.key_stack.begin() + board.stack_size;
  std::copy(top - KeyHistoryMax, top, board.key_stack.begin());
  board.stack_size = KeyHistoryMax;
}

i64 TarvoChess::board_opening(const board_t& board) const {
  i64 sum = 0;
  for (const i64 square : square_from_64) {
    const i64 piece = board.square[static_cast<std::size_t>(square)];
    if (piece != Empty) sum += Pget(p12(piece), sq64(square), 0);
  }
  return sum;
}

i64 TarvoChess::board_endgame(const board_t& board) const {
  i64 sum = 0;
  for (const i64 square : square_from_64) {
    const i64 piece = board.square[static_cast<std::size_t>(square)];
    if (piece != Empty) sum += Pget(p12(piece), sq64(square), 1);
  }
  return sum;
}

}  // namespace tarvo
