// Random key table and the three position keys computed from scratch.
#include "tarvo_chess.h"

namespace tarvo {

void TarvoChess::random_init() {
  for (u64& key : random_key) {
    // Two separate statements fix the order of the draws, high half first, so the same generator
    // state gives the same table.
    const u64 a = rnd.Next32();
    const u64 b = rnd.Next32();
    key = (a << 32) | b;
  }
}

void TarvoChess::hash_init() {
  for (i64 flags = 0; flags < 16; ++flags) {
    u64 key = 0;
    for (i64 bit = 0; bit < 4; ++bit)
      if (flags & (i64{1} << bit)) key ^= random_key[static_cast<std::size_t>(RandomCastle + bit)];
    castle_key[static_cast<std::size_t>(flags)] = key;
  }
}

// Must give the same value that the square operations and move_do maintain step by step.
u64 TarvoChess::hash_key(const board_t& board) const {
  u64 key = 0;
  for (i64 c = 0; c < 2; ++c) {
    const auto& pieces = board.piece_list[static_cast<std::size_t>(c)];
    for (std::size_t i = 0; pieces[i] != 0; ++i)
      key ^= hash_piece_key(board.square[static_cast<std::size_t>(pieces[i])], pieces[i]);
    const auto& pawns = board.pawn_list[static_cast<std::size_t>(c)];
    for (std::size_t i = 0; pawns[i] != 0; ++i)
      key ^= hash_piece_key(board.square[static_cast<std::size_t>(pawns[i])], pawns[i]);
  }
  key ^= hash_castle_key(board.castle_flags);
  if (board.ep_square != 0) key ^= hash_ep_key(board.ep_square);
  key ^= hash_turn_key(board.turn);
  return key;
}

u64 TarvoChess::hash_pawn_key(const board_t& board) const {
  u64 key = 0;
  for (i64 c = 0; c < 2; ++c) {
    const auto& pawns = board.pawn_list[static_cast<std::size_t>(c)];
    for (std::size_t i = 0; pawns[i] != 0; ++i)
      key ^= hash_piece_key(board.square[static_cast<std::size_t>(pawns[i])], pawns[i]);
  }
  return key;
}

u64 TarvoChess::hash_material_key(const board_t& board) const {
  u64 key = 0;
  for (i64 p = 0; p < 12; ++p)
    for (i64 n = 0; n < board.kind_count[static_cast<std::size_t>(p)]; ++n)
      key ^= random_key[static_cast<std::size_t>(p * 16 + n)];
  return key;
}

}  // namespace tarvo
