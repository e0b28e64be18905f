// Pseudo-legal generators in their fixed orders: all moves, the capture
// stage, the quiet stage, en passant and castling; and the legal list.
#include "tarvo_chess.h"

namespace tarvo {

namespace {}  // namespace

// The four moves differ only in the promotion bits OR-ed in, so the move passed must carry none
// yet. As list_sort is stable, this order also settles ties.
void TarvoChess::add_promote(list_t& list, i64 move) const {
  LIST_ADD(list, move | MovePromoteQueen);
  LIST_ADD(list, move | MovePromoteKnight);
  LIST_ADD(list, move | MovePromoteRook);
  LIST_ADD(list, move | MovePromoteBishop);
}

void TarvoChess::add_pawn_move(list_t& list, i64 from, i64 to) const {
  const i64 move = MOVE_MAKE(from, to);
  if (square_is_promote[U(to)]) {
    add_promote(list, move);
  } else {
    LIST_ADD(list, move);
  }
}

// The order is fixed: piece and pawn moves, en passant, then castling. Moves may still leave the
// king attacked; gen_legal_moves filters them, and move_is_pseudo_debug searches this same list.
void TarvoChess::gen_moves(list_t& list, const board_t& board) const {
  LIST_CLEAR(list);
  add_moves(list, board);
  add_en_passant_captures(list, board);
  add_castle_moves(list, board);
}

// In check, the evasion generator gives legal moves directly. Otherwise the full list is built and
// list_filter removes the moves that expose the king.
void TarvoChess::gen_legal_moves(list_t& list, board_t& board) {
  attack_t attack;
  attack_set(attack, board);
  if (attack.count != 0) {
    gen_legal_evasions(list, board, attack);
  } else {
    gen_moves(list, board);
    list_filter(list, board);
  }
}

void TarvoChess::add_moves(list_t& list, const board_t& board) const {
  const i64 me = board.turn;
  const i64 opp_flag = COLOUR_FLAG(COLOUR_OPP(me));

  const auto& pieces = board.piece_list[U(me)];
  // Starts at slot 0, so the king is included, unlike the evasion loops that start at 1.
  for (std::size_t i = 0; pieces[i] != 0; ++i) {
    const i64 from = pieces[i];
    const i64 piece = board.square[U(from)];
    const auto& incs = piece_inc[U(piece)];
    if (PIECE_IS_SLIDER(piece)) {
      for (std::size_t d = 0; incs[d] != 0; ++d) {
        const i64 inc = incs[d];
        i64 to = from + inc;
        i64 cap;
        // There is no bounds test: the walk ends on the first square that is not Empty, so squares
        // beyond the edge must hold some other value.
        while ((cap = board.square[U(to)]) == Empty) {
          LIST_ADD(list, MOVE_MAKE(from, to));
          to += inc;
        }
        // The square that stopped the walk yields a move only if it holds an enemy man; an own man
        // or the edge fails the flag test.
        if (FLAG_IS(cap, opp_flag)) LIST_ADD(list, MOVE_MAKE(from, to));
      }
    } else {
      for (std::size_t d = 0; incs[d] != 0; ++d) {
        const i64 to = from + incs[d];
        const i64 cap = board.square[U(to)];
        if (cap == Empty || FLAG_IS(cap, opp_flag)) LIST_ADD(list, MOVE_MAKE(from, to));
      }
    }
  }

  const i64 inc = pawn_move_inc[U(me)];
  const auto& pawns = board.pawn_list[U(me)];
  for (std::size_t i = 0; pawns[i] != 0; ++i) {
    const i64 from = pawns[i];
    // Pawn captures lie one file to either side of the forward step: with inc 16, at from + 15 and
    // from + 17.
    if (FLAG_IS(board.square[U(from + inc - 1)], opp_flag)) add_pawn_move(list, from, from + inc - 1);
    if (FLAG_IS(board.square[U(from + inc + 1)], opp_flag)) add_pawn_move(list, from, from + inc + 1);
    const i64 to = from + inc;
    if (board.square[U(to)] == Empty) {
      add_pawn_move(list, from, to);
      // The double step from rank 5 is tried only inside the test for an empty first square, so a
      // pawn cannot jump over a man.
      if (PAWN_RANK(from, me) == 5 && board.square[U(to + inc)] == Empty) LIST_ADD(list, MOVE_MAKE(from, to + inc));
    }
  }
}

// Besides captures this gives pushes that promote, which add_quiet_moves leaves out, so the two
// stages share no move. En passant is not included; sort_next and sort_next_qs add it separately.
void TarvoChess::add_captures(list_t& list, const board_t& board) const {
  const i64 me = board.turn;
  const i64 opp_flag = COLOUR_FLAG(COLOUR_OPP(me));

  const auto& pieces = board.piece_list[U(me)];
  for (std::size_t i = 0; pieces[i] != 0; ++i) {
    const i64 from = pieces[i];
    const i64 piece = board.square[U(from)];
    const auto& incs = piece_inc[U(piece)];
    if (PIECE_IS_SLIDER(piece)) {
      for (std::size_t d = 0; incs[d] != 0; ++d) {
        const i64 inc = incs[d];
        i64 to = from + inc;
        while (board.square[U(to)] == Empty) to += inc;
        // Empty squares were passed without adding moves, so each direction gives at most one
        // capture.
        if (FLAG_IS(board.square[U(to)], opp_flag)) LIST_ADD(list, MOVE_MAKE(from, to));
      }
    } else {
      for (std::size_t d = 0; incs[d] != 0; ++d) {
        const i64 to = from + incs[d];
        if (FLAG_IS(board.square[U(to)], opp_flag)) LIST_ADD(list, MOVE_MAKE(from, to));
      }
    }
  }

  const i64 inc = pawn_move_inc[U(me)];
  const auto& pawns = board.pawn_list[U(me)];
  for (std::size_t i = 0; pawns[i] != 0; ++i) {
    const i64 from = pawns[i];
    if (FLAG_IS(board.square[U(from + inc - 1)], opp_flag)) add_pawn_move(list, from, from + inc - 1);
    if (FLAG_IS(board.square[U(from + inc + 1)], opp_flag)) add_pawn_move(list, from, from + inc + 1);
    // Rank 10 is one step short of promotion, so this push adds four moves, one for each promotion
    // piece.
    if (PAWN_RANK(from, me) == 10 && board.square[U(from + inc)] == Empty)
      add_promote(list, MOVE_MAKE(from, from + inc));
  }
}

void TarvoChess::add_quiet_moves(list_t& list, const board_t& board) const {
  const i64 me = board.turn;

  const auto& pieces = board.piece_list[U(me)];
  for (std::size_t i = 0; pieces[i] != 0; ++i) {
    const i64 from = pieces[i];
    const i64 piece = board.square[U(from)];
    const auto& incs = piece_inc[U(piece)];
    if (PIECE_IS_SLIDER(piece)) {
      for (std::size_t d = 0; incs[d] != 0; ++d) {
        const i64 inc = incs[d];
        for (i64 to = from + inc; board.square[U(to)] == Empty; to += inc) LIST_ADD(list, MOVE_MAKE(from, to));
      }
    } else {
      for (std::size_t d = 0; incs[d] != 0; ++d) {
        const i64 to = from + incs[d];
        if (board.square[U(to)] == Empty) LIST_ADD(list, MOVE_MAKE(from, to));
      }
    }
  }

  const i64 inc = pawn_move_inc[U(me)];
  const auto& pawns = board.pawn_list[U(me)];
  for (std::size_t i = 0; pawns[i] != 0; ++i) {
    const i64 from = pawns[i];
    // These pushes were already given by add_captures. Skipping them also means that the plain
    // moves added below never reach the last rank without a promotion piece.
    if (PAWN_RANK(from, me) == 10) continue;
    const i64 to = from + inc;
    if (board.square[U(to)] != Empty) continue;
    LIST_ADD(list, MOVE_MAKE(from, to));
    if (PAWN_RANK(from, me) == 5 && board.square[U(to + inc)] == Empty) LIST_ADD(list, MOVE_MAKE(from, to + inc));
  }
}

// An ep_square of 0 means no capture is possible. Otherwise the search runs backwards from the
// target to the two squares an own pawn could come from, giving at most two moves.
void TarvoChess::add_en_passant_captures(list_t& list, const board_t& board) const {
  const i64 to = board.ep_square;
  if (to == 0) return;
  const i64 me = board.turn;
  const i64 inc = pawn_move_inc[U(me)];
  const i64 pawn = pawn_make[U(me)];
  if (board.square[U(to - inc + 1)] == pawn) LIST_ADD(list, MOVE_MAKE_FLAGS(to - inc + 1, to, MoveEnPassant));
  if (board.square[U(to - inc - 1)] == pawn) LIST_ADD(list, MOVE_MAKE_FLAGS(to - inc - 1, to, MoveEnPassant));
}

// Only emptiness and the square the king crosses are tested. The king's own square is not, so this
// must not be used in check; gen_legal_moves and sort_next reach it only with attack.count at 0.
// An attack on the landing square is left to pseudo_is_legal.
void TarvoChess::add_castle_moves(list_t& list, const board_t& board) const {
  const i64 flags = board.castle_flags;
  const auto& sq = board.square;
  if (COLOUR_IS_WHITE(board.turn)) {
    if ((flags & FlagsWhiteKingCastle) && sq[F1] == Empty && sq[G1] == Empty && !is_attacked(board, F1, Black))
      LIST_ADD(list, MOVE_MAKE_FLAGS(E1, G1, MoveCastle));
    // B1 must be empty for the rook to pass, but it may be attacked, since the king does not cross
    // it.
    if ((flags & FlagsWhiteQueenCastle) && sq[D1] == Empty && sq[C1] == Empty && sq[B1] == Empty &&
        !is_attacked(board, D1, Black))
      LIST_ADD(list, MOVE_MAKE_FLAGS(E1, C1, MoveCastle));
  } else {
    if ((flags & FlagsBlackKingCastle) && sq[F8] == Empty && sq[G8] == Empty && !is_attacked(board, F8, White))
      LIST_ADD(list, MOVE_MAKE_FLAGS(E8, G8, MoveCastle));
    if ((flags & FlagsBlackQueenCastle) && sq[D8] == Empty && sq[C8] == Empty && sq[B8] == Empty &&
        !is_attacked(board, D8, White))
      LIST_ADD(list, MOVE_MAKE_FLAGS(E8, C8, MoveCastle));
  }
}

}  // namespace tarvo
