#include "engines/gorvel/gorvelchess/perft.h"

#include <vector>

#include "engines/gorvel/gorvelchess/move_generator.h"

namespace gorvel {

namespace {

std::int64_t Count(Board& board, int depth, std::vector<MoveList>& lists, const std::atomic<bool>* stop) {
  MoveList& list = lists[depth];
  board.moveGenerator->GenerateMovesUnscored(list);
  std::int64_t nodes = 0;
  for (const Move& move : list) {
    if (board.MakeMove(move)) nodes += depth == 1 ? 1 : Count(board, depth - 1, lists, stop);
    board.UnMakeMove(move);
    if (stop != nullptr && stop->load(std::memory_order_relaxed)) break;
  }
  return nodes;
}

}  // namespace

std::int64_t Perft(Board& board, int depth, const std::atomic<bool>* stop) {
  if (depth <= 0) return 1;
  std::vector<MoveList> lists(static_cast<std::size_t>(depth) + 1);
  return Count(board, depth, lists, stop);
}

void PerftDivide(Board& board, int depth, const std::function<void(const Move&, std::int64_t)>& report,
                 const std::atomic<bool>* stop) {
  if (depth <= 0) return;
  std::vector<MoveList> lists(static_cast<std::size_t>(depth) + 1);
  MoveList& root = lists[depth];
  board.moveGenerator->GenerateMovesUnscored(root);
  for (const Move& move : root) {
    if (stop != nullptr && stop->load(std::memory_order_relaxed)) return;
    if (board.MakeMove(move)) {
      const std::int64_t nodes = depth == 1 ? 1 : Count(board, depth - 1, lists, stop);
      board.UnMakeMove(move);
      if (stop != nullptr && stop->load(std::memory_order_relaxed)) return;
      report(move, nodes);
    } else {
      board.UnMakeMove(move);
    }
  }
}

std::string MoveText(const Move& move) {
  std::string text;
  for (int square : {move.fromSquare, move.toSquare}) {
    text += static_cast<char>('a' + FileOf(square));
    text += static_cast<char>('1' + RankOf(square));
  }
  if (move.moveType >= PromoteQueen && move.moveType <= PromoteKnight) text += "qrbn"[move.moveType - PromoteQueen];
  return text;
}

}  // namespace gorvel
