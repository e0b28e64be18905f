/*
 * Counts the legal move sequences of a given depth. Moves above the last level are made and taken
 * back on the board itself; at the last level a filter judges the moves, mostly without making
 * them. Each depth fills its own list, so a deeper call cannot overwrite the one its caller is
 * still walking. UnMakeMove follows each MakeMove, even one that was refused. A set stop flag ends
 * the walk early with the board restored.
 */
#include "engines/gorvel/gorvelchess/perft.h"

#include <vector>

#include "engines/common/square_name.h"

#include "engines/gorvel/gorvelchess/attack.h"
#include "engines/gorvel/gorvelchess/magic_moves.h"
#include "engines/gorvel/gorvelchess/move_generator.h"

namespace gorvel {

namespace {

// Tells the legal moves of one position without making them: the checking
// pieces, the pinned pieces and the squares a check can be met on are found
// once, then each move costs a few table reads. Rare kinds are made and
// taken back instead.
class LegalMoveFilter {
 public:
  // The facts gathered here hold for this position only, so a filter must be built anew once a
  // move is played.
  explicit LegalMoveFilter(Board& board)
      : board_(board),
        attack_(*board.moveGenerator->attack),
        rays_(board.bitboard->rays),
        directions_(board.bitboard->directions) {
    const int c = board.colorToMove;
    const int o = c ^ 1;
    king_ = board.KingSquare(c);
    const u64 all = board.allPieces;
    const auto& enemy = board.pieceBB[o];
    const MagicMoves& magic = *board.magicMoves;
    const MoveGenerator& generator = *board.moveGenerator;
    // Looks outwards from the king: if a bishop's move from there meets an enemy bishop or queen,
    // that piece attacks the king. For pawns the king's own colour is used, as its attack squares
    // are where a checking enemy pawn stands.
    const u64 checkers = (magic.Bmagic(king_, all) & (enemy[Queen] | enemy[Bishop])) |
                         (magic.Rmagic(king_, all) & (enemy[Queen] | enemy[Rook])) |
                         (generator.knightMoves[king_] & enemy[Knight]) |
                         (board.bitboard->pawnAttacks[c][king_] & enemy[Pawn]);
    checks_ = BitBoard::PopCount(checkers);
    // A single check can be met by taking the checker or by stepping between. A knight's check
    // leaves just the capture, as Between is empty off a line.
    if (checks_ == 1) {
      const int checker = BitBoard::LSB(checkers);
      evasionTargets_ = checkers | Between(king_, checker);
    }
    // Pinned: the only piece between the king and an enemy slider.
    u64 sliders = 0;
    // Rays ignore occupancy, so sliders hidden behind other pieces are found too. Directions below
    // 4 pair with rooks, the rest with bishops.
    for (int d = 0; d < 8; ++d) sliders |= rays_[king_][d] & (enemy[Queen] | (d < 4 ? enemy[Rook] : enemy[Bishop]));
    while (sliders) {
      const int slider = BitBoard::LSB(sliders);
      sliders &= sliders - 1;
      const u64 blockers = Between(king_, slider) & all;
      // Clearing the lowest bit leaves zero when there is exactly one blocker; an enemy blocker is
      // not pinned.
      if (blockers != 0 && (blockers & (blockers - 1)) == 0 && (blockers & board.colorPieces[c])) pinned_ |= blockers;
    }
  }

  bool IsLegal(int kind, int from, int to) {
    if (kind == King) {
      // The king is lifted off first, or it would shield the square behind it: with a rook on e8,
      // a king on e2 could seem safe on e1.
      const u64 withoutKing = board_.allPieces & ~BitBoard::Identity[king_];
      return !attack_.IsAttackedBy(to, board_.enemyColor, withoutKing);
    }
    // En passant empties two squares at once, which the pin test for one piece does not cover, so
    // these kinds are tried on the board.
    if (kind == EnPassant || kind == CastleLong || kind == CastleShort) {
      const Move move{from, to, kind, kind == EnPassant ? EnPassantCapture : NoCapture, 0};
      const bool legal = board_.MakeMove(move);
      board_.UnMakeMove(move);
      return legal;
    }
    if (checks_ > 1) return false;
    if (checks_ == 1 && !(evasionTargets_ & BitBoard::Identity[to])) return false;
    // A pinned piece may move only along its line, so its target must lie in the same direction
    // from the king.
    if (pinned_ & BitBoard::Identity[from]) return directions_[king_][to] == directions_[king_][from];
    return true;
  }

 private:
  // From 4 (e1) to 28 (e4), the ray beyond 28 and 28 itself are removed, leaving 12 and 20.
  u64 Between(int from, int to) const {
    const int d = directions_[from][to];
    if (d < 0) return 0;
    return rays_[from][d] & ~rays_[to][d] & ~BitBoard::Identity[to];
  }

  Board& board_;
  const Attack& attack_;
  const std::array<std::array<u64, 8>, 64>& rays_;
  const std::array<std::array<int, 64>, 64>& directions_;
  int king_ = 0;
  int checks_ = 0;
  u64 evasionTargets_ = 0;
  u64 pinned_ = 0;
};

std::int64_t Count(Board& board, int depth, std::vector<MoveList>& lists, const std::atomic<bool>* stop) {
  std::int64_t nodes = 0;
  if (depth == 1) {
    LegalMoveFilter filter(board);
    // The generator is still walking the piece lists while the filter may make and take back a
    // move, so this relies on UnMakeMove restoring their order.
    board.moveGenerator->ForEachMove([&](int kind, int from, int to) { nodes += filter.IsLegal(kind, from, to); });
    return nodes;
  }
  MoveList& list = lists[depth];
  board.moveGenerator->GenerateMovesUnscored(list);
  for (const Move& move : list) {
    if (board.MakeMove(move)) nodes += Count(board, depth - 1, lists, stop);
    board.UnMakeMove(move);
    if (stop != nullptr && stop->load(std::memory_order_relaxed)) break;
  }
  return nodes;
}

}  // namespace

std::int64_t Perft(Board& board, int depth, const std::atomic<bool>* stop) {
  if (depth <= 0) return 1;
  // One extra entry lets the depth itself be the index; entry 0 stays unused.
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
      // Count must not be called with depth 0, since its recursion ends at 1.
      const std::int64_t nodes = depth == 1 ? 1 : Count(board, depth - 1, lists, stop);
      board.UnMakeMove(move);
      // A count cut short by the stop flag is incomplete and is not reported.
      if (stop != nullptr && stop->load(std::memory_order_relaxed)) return;
      report(move, nodes);
    } else {
      board.UnMakeMove(move);
    }
  }
}

std::string MoveText(const Move& move) {
  std::string text = chess::SquareName(move.fromSquare) + chess::SquareName(move.toSquare);
  // The letters follow the order of the kinds: 16 - 15 = 1 gives r.
  if (move.moveType >= PromoteQueen && move.moveType <= PromoteKnight) text += "qrbn"[move.moveType - PromoteQueen];
  return text;
}

}  // namespace gorvel
