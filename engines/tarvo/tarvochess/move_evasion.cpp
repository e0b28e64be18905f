// Check evasions: king steps off the checking lines, captures of the checker
// (en passant included) and interpositions on a sliding check.
#include "tarvo_chess.h"

namespace tarvo {

namespace {
constexpr i64 KingSteps[8] = {-17, -16, -15, -1, 1, 15, 16, 17};
}  // namespace

// With stop set, returns true at the first evasion found and adds nothing to the list; otherwise
// fills the list and returns false. The side to move must be in check, since attack.square[0] is
// read as the checker.
bool TarvoChess::gen_evasions(list_t& list, board_t& board, const attack_t& attack, bool legal, bool stop) {
  LIST_CLEAR(list);
  const i64 me = board.turn;
  const i64 opp = COLOUR_OPP(me);
  const i64 opp_flag = COLOUR_FLAG(opp);
  const i64 king = KING_POS(board, me);

  for (const i64 inc : KingSteps) {
    // is_attacked sees the king on its old square, where it shields the square behind it from a
    // sliding checker. Steps straight away from a checker are therefore dropped here: with step
    // 16, king - 16 is skipped. A step of 0 matches no king step.
    if (inc == -attack.step[0] || inc == -attack.step[1]) continue;
    const i64 to = king + inc;
    const i64 cap = board.square[U(to)];
    if (cap != Empty && !FLAG_IS(cap, opp_flag)) continue;
    if (legal && is_attacked(board, to, opp)) continue;
    if (stop) return true;
    LIST_ADD(list, MOVE_MAKE(king, to));
  }

  // No single capture or block answers two checkers, so king moves are all there is.
  if (attack.count >= 2) return false;

  const i64 checker = attack.square[0];
  if (gen_evasion_captures(list, board, checker, legal, stop)) return true;
  const i64 inc = attack.step[0];
  if (inc != 0) {
    // With step 16 and the checker at king + 48, the squares tried are king + 16 and king + 32; an
    // adjacent checker leaves none.
    for (i64 to = king + inc; to != checker; to += inc)
      if (gen_evasion_blocks(list, board, to, legal, stop)) return true;
  }
  return false;
}

// An en-passant capture removes two men from their lines; only playing it
// shows whether the king is safe.
bool TarvoChess::evasion_ep_is_legal(board_t& board, i64 move) const {
  const i64 me = board.turn;
  undo_t undo;
  move_do(board, move, undo);
  const bool legal = !IS_IN_CHECK(board, me);
  move_undo(board, move, undo);
  return legal;
}

bool TarvoChess::gen_evasion_captures(list_t& list, board_t& board, i64 to, bool legal, bool stop) {
  const i64 me = board.turn;
  const i64 inc = pawn_move_inc[U(me)];
  const i64 pawn = pawn_make[U(me)];

  for (const i64 from : {to - inc + 1, to - inc - 1}) {
    if (board.square[U(from)] != pawn) continue;
    // A man pinned by another slider would leave its line by taking the checker, so the pin alone
    // rules the move out.
    if (legal && is_pinned(board, from, me)) continue;
    if (stop) return true;
    add_pawn_move(list, from, to);
  }

  const i64 ep = board.ep_square;
  // The pawn lands on ep, not on the checker's square, so this capture helps only when the checker
  // is the pawn it removes.
  if (ep != 0 && to == SQUARE_EP_DUAL(ep)) {
    for (const i64 from : {ep - inc + 1, ep - inc - 1}) {
      if (board.square[U(from)] != pawn) continue;
      const i64 move = MOVE_MAKE_FLAGS(from, ep, MoveEnPassant);
      if (legal && !evasion_ep_is_legal(board, move)) continue;
      if (stop) return true;
      LIST_ADD(list, move);
    }
  }

  const auto& pieces = board.piece_list[U(me)];
  // Slot 0 is skipped because king moves come from gen_evasions; a 0 ends the list.
  for (std::size_t i = 1; pieces[i] != 0; ++i) {
    const i64 from = pieces[i];
    if (!PIECE_ATTACK(board, board.square[U(from)], from, to)) continue;
    if (legal && is_pinned(board, from, me)) continue;
    if (stop) return true;
    LIST_ADD(list, MOVE_MAKE(from, to));
  }
  return false;
}

bool TarvoChess::gen_evasion_blocks(list_t& list, board_t& board, i64 to, bool legal, bool stop) {
  const i64 me = board.turn;
  const i64 inc = pawn_move_inc[U(me)];
  const i64 pawn = pawn_make[U(me)];

  const i64 from = to - inc;
  if (board.square[U(from)] == pawn) {
    if (!legal || !is_pinned(board, from, me)) {
      if (stop) return true;
      add_pawn_move(list, from, to);
    }
  } else if (board.square[U(from)] == Empty && PAWN_RANK(to, me) == 7 && board.square[U(from - inc)] == pawn) {
    // Double step: the target is on rank 7, the pawn on rank 5, and the square between was just
    // found empty.
    if (!legal || !is_pinned(board, from - inc, me)) {
      if (stop) return true;
      LIST_ADD(list, MOVE_MAKE(from - inc, to));
    }
  }

  const auto& pieces = board.piece_list[U(me)];
  for (std::size_t i = 1; pieces[i] != 0; ++i) {
    const i64 piece_from = pieces[i];
    if (!PIECE_ATTACK(board, board.square[U(piece_from)], piece_from, to)) continue;
    if (legal && is_pinned(board, piece_from, me)) continue;
    if (stop) return true;
    LIST_ADD(list, MOVE_MAKE(piece_from, to));
  }
  return false;
}

}  // namespace tarvo
