// Move-path counting over the legal generator, the leaf level counted from
// the list without playing it.
#include "tarvo_chess.h"

namespace tarvo {

i64 TarvoChess::perft(board_t& board, i64 depth, const std::atomic<bool>* stop) {
  if (depth <= 0) return 1;
  if (stop != nullptr && stop->load(std::memory_order_relaxed)) return 0;
  list_t list;
  gen_legal_moves(list, board);
  if (depth == 1) return list.size;
  i64 nodes = 0;
  for (i64 i = 0; i < list.size; ++i) {
    const i64 move = list.move[static_cast<std::size_t>(i)];
    undo_t undo;
    move_do(board, move, undo);
    nodes += perft(board, depth - 1, stop);
    move_undo(board, move, undo);
  }
  return nodes;
}

}  // namespace tarvo
