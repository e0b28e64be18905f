// Quiet moves that give check, for the quiescence search: discovered checks
// by blockers, direct checks by pieces and pawns, checking castles.
#include "tarvo_chess.h"

namespace tarvo {

namespace {}  // namespace

void TarvoChess::add_slider_quiets(list_t& list, const board_t& board, i64 from, i64 piece, i64 king) const {
  const auto& incs = piece_inc[U(piece)];
  for (std::size_t d = 0; incs[d] != 0; ++d) {
    // The ray ends at the first square that is not Empty, so the board's border must hold
    // something else. With king 0 the quiet moves are all added, otherwise only those that attack
    // the king from the new square.
    for (i64 to = from + incs[d]; board.square[U(to)] == Empty; to += incs[d]) {
      if (king == 0 || PIECE_ATTACK(board, piece, to, king)) LIST_ADD(list, MOVE_MAKE(from, to));
    }
  }
}

void TarvoChess::add_quiet_checks(list_t& list, board_t& board) {
  const i64 me = board.turn;
  const i64 opp = COLOUR_OPP(me);
  const i64 king = KING_POS(board, opp);
  const auto& pieces = board.piece_list[U(me)];

  // Own men standing between an own slider and the enemy king.
  std::array<i64, 9> pins{};
  i64 pin_nb = 0;
  // Entry 0 is the king, which cannot attack the other king. The limit of 8 leaves room in pins
  // for the closing 0.
  for (std::size_t i = 1; pieces[i] != 0 && pin_nb < 8; ++i) {
    const i64 from = pieces[i];
    const i64 delta = king - from;
    const i64 inc = DELTA_INC_LINE(delta);
    if (inc == 0 || !PSEUDO_ATTACK(board.square[U(from)], delta)) continue;
    i64 sq = from + inc;
    while (board.square[U(sq)] == Empty) sq += inc;
    // The first man met must be our own and the next one the enemy king; anything else in between
    // means there is nothing to discover.
    if (!COLOUR_IS(board.square[U(sq)], me)) continue;
    const i64 blocker = sq;
    sq += inc;
    while (board.square[U(sq)] == Empty) sq += inc;
    if (sq == king) pins[U(pin_nb++)] = blocker;
  }
  pins[U(pin_nb)] = 0;

  // Blockers are handled in the discovery pass, so the direct pass for pieces skips them to avoid
  // listing a move twice.
  const auto is_blocker = [&pins](i64 square) {
    for (std::size_t i = 0; pins[i] != 0; ++i)
      if (pins[i] == square) return true;
    return false;
  };

  // Discovered checks.
  const i64 pawn_inc = pawn_move_inc[U(me)];
  for (std::size_t i = 0; pins[i] != 0; ++i) {
    const i64 from = pins[i];
    const i64 piece = board.square[U(from)];
    const i64 line = DELTA_INC_LINE(from - king);
    if (PIECE_IS_PAWN(piece)) {
      // A step from rank 10 is a promotion, not a quiet move.
      if (PAWN_RANK(from, me) == 10) continue;
      const i64 to = from + pawn_inc;
      // A pawn advancing along the line keeps it closed and discovers nothing.
      if (board.square[U(to)] != Empty || DELTA_INC_LINE(to - king) == line) continue;
      LIST_ADD(list, MOVE_MAKE(from, to));
      if (PAWN_RANK(from, me) == 5 && board.square[U(to + pawn_inc)] == Empty)
        LIST_ADD(list, MOVE_MAKE(from, to + pawn_inc));
    } else if (PIECE_IS_SLIDER(piece)) {
      // All quiet moves qualify: a slider able to move along this line would already be attacking
      // the king, so any move it has opens the line.
      add_slider_quiets(list, board, from, piece, 0);
    } else {
      const auto& incs = piece_inc[U(piece)];
      for (std::size_t d = 0; incs[d] != 0; ++d) {
        const i64 to = from + incs[d];
        if (board.square[U(to)] == Empty && DELTA_INC_LINE(to - king) != line) LIST_ADD(list, MOVE_MAKE(from, to));
      }
    }
  }

  // Direct checks by pieces.
  for (std::size_t i = 1; pieces[i] != 0; ++i) {
    const i64 from = pieces[i];
    if (is_blocker(from)) continue;
    const i64 piece = board.square[U(from)];
    if (PIECE_IS_SLIDER(piece)) {
      add_slider_quiets(list, board, from, piece, king);
    } else {
      const auto& incs = piece_inc[U(piece)];
      for (std::size_t d = 0; incs[d] != 0; ++d) {
        const i64 to = from + incs[d];
        if (board.square[U(to)] == Empty && PSEUDO_ATTACK(piece, king - to)) LIST_ADD(list, MOVE_MAKE(from, to));
      }
    }
  }

  // Direct checks by pawns.
  const i64 pawn = pawn_make[U(me)];
  // These are the two squares from which a pawn attacks the king. With White to move and the king
  // on e5 they are d4 and f4, reached from d3, or from d2 when d3 is empty.
  for (const i64 to : {king - pawn_inc + 1, king - pawn_inc - 1}) {
    if (board.square[U(to)] != Empty) continue;
    const i64 from = to - pawn_inc;
    if (board.square[U(from)] == pawn) {
      LIST_ADD(list, MOVE_MAKE(from, to));
    } else if (board.square[U(from)] == Empty && board.square[U(from - pawn_inc)] == pawn &&
               PAWN_RANK(from - pawn_inc, me) == 5) {
      LIST_ADD(list, MOVE_MAKE(from - pawn_inc, to));
    }
  }
}

void TarvoChess::add_castle_checks(list_t& list, board_t& board) {
  list_t castles;
  add_castle_moves(castles, board);
  for (i64 i = 0; i < castles.size; ++i) {
    const i64 move = castles.move[U(i)];
    undo_t undo;
    move_do(board, move, undo);
    // move_do has passed the turn, so board.turn now names the side whose king may be in check.
    // Playing the move covers the rook's new square as well.
    const bool check = IS_IN_CHECK(board, board.turn);
    move_undo(board, move, undo);
    if (check) LIST_ADD(list, move);
  }
}

}  // namespace tarvo
