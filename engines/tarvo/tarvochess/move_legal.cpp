// Legality filters applied to pseudo-legal moves, and the tests that tell
// whether a stored move (table move, killer) fits the current position.
#include <array>

#include "tarvo_chess.h"

namespace tarvo {

namespace {}  // namespace

// A move by an unpinned man passes without any look at an existing check. In check, the moves must
// therefore come from gen_evasions, which has already limited them to answers to that check.
bool TarvoChess::pseudo_is_legal(i64 move, board_t& board) {
  const i64 me = board.turn;
  const i64 from = MOVE_FROM(move);
  const i64 to = MOVE_TO(move);

  // Two men leave their squares at once, so with both pawns between king and rook on one rank,
  // is_pinned on one pawn would miss the danger. The move is played, tested and taken back.
  if (MOVE_IS_EN_PASSANT(move)) {
    undo_t undo;
    move_do(board, move, undo);
    const bool legal = !IS_IN_CHECK(board, me);
    move_undo(board, move, undo);
    return legal;
  }
  if (PIECE_IS_KING(board.square[U(from)])) return !is_attacked(board, to, COLOUR_OPP(me));
  if (!is_pinned(board, from, me)) return true;
  const i64 king = KING_POS(board, me);
  // A pinned man may slide along its line: from king + 32 to king + 48 keeps the step, while king
  // + 34 lies on a diagonal and fails.
  return DELTA_INC_LINE(king - from) == DELTA_INC_LINE(king - to);
}

// Gives the same answers as pseudo_is_legal on each move, but finds the pins once. It too assumes
// the king is not in check.
void TarvoChess::list_filter(list_t& list, board_t& board) {
  // The pinned men, found once from the enemy sliders on lines through the
  // king; most positions have none.
  const i64 me = board.turn;
  const i64 king = KING_POS(board, me);
  // Eight directions leave the king and each holds at most one pinned man, so eight slots are
  // enough.
  std::array<i64, 8> pinned{};
  std::size_t pinned_nb = 0;
  const auto& enemies = board.piece_list[U(COLOUR_OPP(me))];
  for (std::size_t i = 1; enemies[i] != 0; ++i) {
    const i64 from = enemies[i];
    const i64 piece = board.square[U(from)];
    // PSEUDO_ATTACK looks at the piece and the distance, not at men between; the walks below do
    // that.
    if (!PIECE_IS_SLIDER(piece) || !PSEUDO_ATTACK(piece, king - from)) continue;
    const i64 inc = DELTA_INC_LINE(from - king);
    i64 sq = king + inc;
    while (board.square[U(sq)] == Empty) sq += inc;
    if (!COLOUR_IS(board.square[U(sq)], me)) continue;
    const i64 blocker = sq;
    for (sq += inc; board.square[U(sq)] == Empty; sq += inc) {
    }
    // With an own man at king + 32 and a rook at king + 80, the second walk stops on the rook: a
    // pin. Another man at king + 64 would stop it early: no pin.
    if (sq == from && pinned_nb < pinned.size()) pinned[pinned_nb++] = blocker;
  }

  i64 kept = 0;
  for (i64 i = 0; i < list.size; ++i) {
    const i64 move = list.move[U(i)];
    const i64 from = MOVE_FROM(move);
    bool legal;
    if (from == king || MOVE_IS_EN_PASSANT(move)) {
      legal = pseudo_is_legal(move, board);
    } else {
      legal = true;
      for (std::size_t p = 0; p < pinned_nb; ++p)
        if (pinned[p] == from) legal = DELTA_INC_LINE(king - from) == DELTA_INC_LINE(king - MOVE_TO(move));
    }
    if (!legal) continue;
    // kept never passes i, so compacting in place overwrites no unread move and keeps the order.
    list.move[U(kept)] = move;
    list.value[U(kept)] = list.value[U(i)];
    ++kept;
  }
  list.size = kept;
}

bool TarvoChess::move_is_pseudo_debug(i64 move, const board_t& board) const {
  list_t list;
  gen_moves(list, board);
  for (i64 i = 0; i < list.size; ++i)
    if (list.move[U(i)] == move) return true;
  return false;
}

// Special moves are looked up in a freshly generated list; others are checked directly against the
// board, which is cheaper. King safety is not tested.
bool TarvoChess::move_is_pseudo(i64 move, board_t& board) const {
  if (MOVE_IS_SPECIAL(move)) return move_is_pseudo_debug(move, board);
  const i64 me = board.turn;
  const i64 from = MOVE_FROM(move);
  const i64 to = MOVE_TO(move);
  const i64 piece = board.square[U(from)];
  if (!COLOUR_IS(piece, me)) return false;
  const i64 cap = board.square[U(to)];
  if (COLOUR_IS(cap, me)) return false;
  if (!PIECE_IS_PAWN(piece)) return PIECE_ATTACK(board, piece, from, to);
  // A move without a promotion piece cannot be right for a pawn reaching the last rank.
  if (square_is_promote[U(to)]) return false;
  const i64 inc = pawn_move_inc[U(me)];
  const i64 delta = to - from;
  if (cap != Empty) return delta == inc - 1 || delta == inc + 1;
  if (delta == inc) return true;
  return delta == 2 * inc && PAWN_RANK(from, me) == 5 && board.square[U(from + inc)] == Empty;
}

// Like move_is_pseudo, but refuses captures and, among special moves, all but castling. Such moves
// belong to the capture stage, so a killer that has become a capture is not served twice.
bool TarvoChess::quiet_is_pseudo(i64 move, board_t& board) const {
  if (MOVE_IS_CASTLE(move)) return move_is_pseudo_debug(move, board);
  if (MOVE_IS_SPECIAL(move)) return false;
  const i64 me = board.turn;
  const i64 from = MOVE_FROM(move);
  const i64 to = MOVE_TO(move);
  const i64 piece = board.square[U(from)];
  if (!COLOUR_IS(piece, me)) return false;
  if (board.square[U(to)] != Empty) return false;
  if (!PIECE_IS_PAWN(piece)) return PIECE_ATTACK(board, piece, from, to);
  if (square_is_promote[U(to)]) return false;
  const i64 inc = pawn_move_inc[U(me)];
  const i64 delta = to - from;
  if (delta == inc) return true;
  return delta == 2 * inc && PAWN_RANK(from, me) == 5 && board.square[U(from + inc)] == Empty;
}

}  // namespace tarvo
