/*
 * Scores a position by negamax alpha-beta: full_search tries moves down to depth zero, then
 * full_quiescence carries on with a narrower move list. A score is from the side to move, so
 * callers negate the result and pass the window negated and swapped. One board serves the whole
 * recursion, so a move is taken back before the node returns. Once search_stop is set, nodes
 * return 0 that means nothing and must not reach the table. Best lines travel upward as move
 * arrays closed by 0.
 */
#include <algorithm>

#include "tarvo_chess.h"

namespace tarvo {

namespace {

// Mate scores are kept relative to the node in the table.
i64 value_to_trans(i64 value, i64 height) {
  // A mate at height 9 scores ValueMate - 9 from the root. Stored from height 5 it becomes
  // ValueMate - 4, four plies from this node, and read back at height 7 it becomes ValueMate - 11.
  if (value > ValueEvalInf) return value + height;
  if (value < -ValueEvalInf) return value - height;
  return value;
}

i64 value_from_trans(i64 value, i64 height) {
  if (value > ValueEvalInf) return value - height;
  if (value < -ValueEvalInf) return value + height;
  return value;
}

void pv_cat(i64 dst[], const i64 src[], i64 move) {
  dst[0] = move;
  i64 i = 0;
  // The bound keeps the closing 0 at index HeightMax - 1 or below, so an overlong line is cut
  // short.
  while (src[i] != 0 && i + 2 < HeightMax) {
    dst[i + 1] = src[i];
    ++i;
  }
  dst[i + 1] = 0;
}

}  // namespace

void TarvoChess::search_node_entry(i64 height) {
  search_current.node_nb++;
  search_info.check_nb--;
  if (height > search_current.max_depth) search_current.max_depth = height;
  if (search_info.check_nb <= 0) {
    // The interval is added to the counter, not assigned, so any overshoot below zero carries into
    // the next interval.
    search_info.check_nb += search_info.check_inc;
    search_check();
  }
}

bool TarvoChess::mate_distance_cut(board_t& board, i64& alpha, i64& beta, i64 height, i64& value) {
  // Unless already mated, the side to move can at worst be mated two plies on, and at best mates
  // with its next move. At height 3 that limits scores to 5 - ValueMate and ValueMate - 4. The
  // window is narrowed through the references even when the result is false; on true, value holds
  // the score to return.
  value = height - (ValueMate - 2);
  if (value > alpha && board_is_mate(board)) value = height - ValueMate;
  if (value > alpha) {
    alpha = value;
    if (value >= beta) return true;
  }
  value = ValueMate - 1 - height;
  if (value < beta) {
    beta = value;
    if (value <= alpha) return true;
  }
  return false;
}

// Returning depth unchanged extends the move by one ply. This must run before move_do, because it
// reads the moving piece from its starting square.
i64 TarvoChess::full_new_depth(i64 depth, i64 move, board_t& board, bool single_reply, bool in_pv) {
  if (single_reply) return depth;
  const i64 to = MOVE_TO(move);
  if (in_pv && to == board.cap_square && see_move(move, board) > 0) return depth;
  // Pawn ranks run from 4 to 11 as seen by the mover, so 10 is the seventh rank, one step from
  // promotion.
  if (in_pv && PIECE_IS_PAWN(MOVE_PIECE(move, board)) && PAWN_RANK(to, board.turn) == 10 &&
      see_move(move, board) >= 0) {
    return depth;
  }
  if (move_is_check(move, board)) return depth;
  return depth - 1;
}

bool TarvoChess::capture_is_dangerous(i64 move, const board_t& board) const {
  const i64 piece = MOVE_PIECE(move, board);
  const i64 to = MOVE_TO(move);
  if (PIECE_IS_PAWN(piece) && PAWN_RANK(to, board.turn) >= 10) return true;
  const i64 capture = move_capture(move, board);
  if (PIECE_IS_QUEEN(capture)) return true;
  // Rank 5 or lower for the mover is where an enemy pawn is about to promote, so taking it is
  // worth more than a pawn's value.
  if (PIECE_IS_PAWN(capture) && PAWN_RANK(to, board.turn) <= 5) return true;
  return false;
}

i64 TarvoChess::full_search(board_t& board, i64 alpha, i64 beta, i64 depth, i64 height, i64 pv[], i64 node_type) {
  if (depth <= 0) return full_quiescence(board, alpha, beta, 0, height, pv);

  search_node_entry(height);
  pv[0] = 0;

  // Repetition depends on the path, which the position key does not hold, so this test comes
  // before the table probe.
  if (board_is_repetition(board) || recog_draw(board)) return ValueDraw;

  i64 value;
  if (mate_distance_cut(board, alpha, beta, height, value)) return value;
  // Saved after the mate-distance narrowing. The move loop raises alpha, and the stored bounds
  // must be judged against the window the node started with.
  const i64 old_alpha = alpha;
  const i64 old_beta = beta;

  i64 trans_move = 0;
  trans_rtrv found;
  if (trans_retrieve(trans, board.key, found)) {
    trans_move = found.move;
    // A table return leaves pv empty, so PV nodes take only the move, which helps ordering
    // whatever its depth.
    if (node_type != NodePV) {
      i64 min_depth = found.min_depth;
      i64 max_depth = found.max_depth;
      // A proven mate holds at any depth.
      if (found.min_value > ValueEvalInf && min_depth < depth) min_depth = depth;
      if (found.max_value < -ValueEvalInf && max_depth < depth) max_depth = depth;
      i64 lower = -ValueInf;
      i64 upper = ValueInf;
      if (min_depth >= depth) {
        lower = value_from_trans(found.min_value, height);
        if (lower >= beta) return lower;
      }
      if (max_depth >= depth) {
        upper = value_from_trans(found.max_value, height);
        if (upper <= alpha) return upper;
      }
      if (lower == upper) return lower;
    }
  }

  if (height > HeightMax - 2) return evalpos(board);

  attack_t attack;
  attack_set(attack, board);
  const bool in_check = attack.count != 0;
  i64 best = ValueNone;
  i64 best_move = 0;
  search_frame_lease lease(search_frames);
  i64* const played = lease.frame->played;
  i64 played_nb = 0;
  i64* const new_pv = lease.frame->new_pv;
  undo_t undo;

  bool cut = false;
  // Passing while in check would leave the king to be taken. The piece count includes the king, so
  // at least one other piece is needed, since with bare pawns having to move may itself be the
  // loss. When depth is at most null_reduction + 1 the reply goes straight to quiescence, and the
  // evaluation test is skipped.
  if (use_null && depth >= 2 && node_type != NodePV && !in_check && beta >= -ValueEvalInf && beta <= ValueEvalInf &&
      board.piece_count[board.turn] >= 2 && !(use_null_eval && depth > null_reduction + 1 && evalpos(board) < beta)) {
    move_do_null(board, undo);
    // The zero-width window asks only whether the score still reaches beta after giving up the
    // move.
    value = -full_search(board, -beta, 1 - beta, depth - null_reduction - 1, height + 1, new_pv, -node_type);
    move_undo_null(board, undo);
    if (search_stop) return 0;
    bool verified = false;
    if (use_verification && depth > verification_reduction && value >= beta &&
        (!verification_endgame || board.piece_count[board.turn] <= 2)) {
      verified = true;
      i64 move = 0;
      // Verification searches real moves from this same node at less depth, without passing here.
      // If it falls short of beta, the normal move loop runs.
      value = full_no_null(board, alpha, beta, depth - verification_reduction, height, new_pv, trans_move, move);
      if (search_stop) return 0;
      if (value >= beta) {
        best_move = move;
        // Entered so that the cutoff move is last in played, as the history update below expects.
        played[played_nb++] = move;
        best = value;
        cut = true;
      }
    }
    if (!verified && value >= beta) {
      // An unproven mate is not reported from a null move.
      best = std::min(value, ValueEvalInf);
      best_move = 0;
      cut = true;
    }
  }

  if (!cut) {
    // With no table move, a search two plies shallower supplies one to try first. Depth 3 is the
    // least that keeps it out of quiescence. If it fails low, it is repeated with an open lower
    // bound to obtain a usable move.
    if (node_type == NodePV && depth >= 3 && trans_move == 0) {
      value = full_search(board, alpha, beta, depth - 2, height, new_pv, node_type);
      if (search_stop) return 0;
      if (value <= alpha) {
        value = full_search(board, -ValueInf, beta, depth - 2, height, new_pv, node_type);
        if (search_stop) return 0;
      }
      trans_move = new_pv[0];
    }

    sort_t& sort = lease.frame->sort;
    sort_init2(sort, board, attack, depth, height, trans_move);
    const bool single_reply = in_check && sort.list.size == 1;
    // ValueInf marks the evaluation as not yet computed, so futility pruning calls evalpos at most
    // once per node.
    i64 opt_value = ValueInf;
    i64 move;
    while ((move = sort_next(sort)) != 0) {
      i64 new_depth = full_new_depth(depth, move, board, single_reply, node_type == NodePV);
      bool reduced = false;
      // Late moves with a poor history value lose one more ply. Extended moves are spared by
      // new_depth < depth.
      if (use_history && depth >= 3 && node_type != NodePV && !in_check && played_nb >= 3 && new_depth < depth &&
          sort.value < history_value) {
        new_depth--;
        reduced = true;
      }
      if (use_futility && depth == 1 && node_type != NodePV && !in_check && new_depth == 0 && !MOVE_IS_PROMOTE(move) &&
          !MOVE_IS_EN_PASSANT(move) && board.square[MOVE_TO(move)] == 0 &&
          !(PIECE_IS_PAWN(MOVE_PIECE(move, board)) && PAWN_RANK(MOVE_TO(move), board.turn) >= 10)) {
        if (opt_value == ValueInf) opt_value = evalpos(board) + futility_margin;
        if (opt_value <= alpha) {
          if (opt_value > best) {
            // Raising best also keeps a node whose moves were all pruned from looking like mate or
            // stalemate below.
            best = opt_value;
            pv[0] = 0;
          }
          continue;
        }
      }

      move_do(board, move, undo);
      // After the first move, PV nodes test the rest with a zero-width window and search again in
      // full only when one beats alpha.
      if (node_type == NodePV && best != ValueNone) {
        value = -full_search(board, -alpha - 1, -alpha, new_depth, height + 1, new_pv, NodeCut);
        if (!search_stop && value > alpha) {
          value = -full_search(board, -beta, -alpha, new_depth, height + 1, new_pv, NodePV);
        }
      } else {
        value = -full_search(board, -beta, -alpha, new_depth, height + 1, new_pv, -node_type);
      }
      // A reduced move that reaches beta must prove it at normal depth. The move is still on the
      // board, so this comes before move_undo.
      if (!search_stop && reduced && value >= beta) {
        value = -full_search(board, -beta, -alpha, new_depth + 1, height + 1, new_pv, -node_type);
      }
      move_undo(board, move, undo);
      if (search_stop) return 0;
      played[played_nb++] = move;

      if (value > best) {
        best = value;
        // The line follows the best score even below alpha, while best_move is set only above it,
        // so a fail-low node stores no move.
        pv_cat(pv, new_pv, move);
        if (value > alpha) {
          alpha = value;
          best_move = move;
          if (value >= beta) break;
        }
      }
      if (node_type == NodeCut) node_type = NodeAll;
    }

    if (best == ValueNone) return in_check ? height - ValueMate : ValueDraw;
  }

  if (best_move != 0) {
    good_move(best_move, board, depth, height);
    if (best >= beta && !move_is_tactical(best_move, board)) {
      // On a cutoff the last entry of played is the best move itself, so it is left out of the
      // penalty.
      for (i64 i = 0; i < played_nb - 1; ++i) history_bad(played[i], board);
      history_good(best_move, board);
    }
  }

  trans_rtrv bounds;
  // With a starting window of 10 to 50, a score of 30 is exact and fills both bounds, 60 gives
  // only a minimum, and 5 only a maximum.
  bounds.min_value = best > old_alpha ? value_to_trans(best, height) : -ValueInf;
  bounds.max_value = best < old_beta ? value_to_trans(best, height) : ValueInf;
  trans_store(trans, board.key, best_move, depth, bounds);
  return best;
}

i64 TarvoChess::full_no_null(board_t& board, i64 alpha, i64 beta, i64 depth, i64 height, i64 pv[], i64 trans_move,
                             i64& best_move_out) {
  search_node_entry(height);
  pv[0] = 0;
  attack_t attack;
  attack_set(attack, board);
  best_move_out = 0;
  i64 best = ValueNone;
  search_frame_lease lease(search_frames);
  i64* const new_pv = lease.frame->new_pv;
  undo_t undo;
  sort_t& sort = lease.frame->sort;
  sort_init2(sort, board, attack, depth, height, trans_move);
  i64 move;
  while ((move = sort_next(sort)) != 0) {
    const i64 new_depth = full_new_depth(depth, move, board, false, false);
    move_do(board, move, undo);
    const i64 value = -full_search(board, -beta, -alpha, new_depth, height + 1, new_pv, NodeAll);
    move_undo(board, move, undo);
    if (search_stop) return 0;
    if (value > best) {
      best = value;
      pv_cat(pv, new_pv, move);
      if (value > alpha) {
        best_move_out = move;
        alpha = value;
        if (value >= beta) break;
      }
    }
  }
  // The null-move branch calls this only when not in check, so having no move is stalemate and
  // scores 0.
  return best == ValueNone ? 0 : best;
}

i64 TarvoChess::full_quiescence(board_t& board, i64 alpha, i64 beta, i64 depth, i64 height, i64 pv[]) {
  search_node_entry(height);
  pv[0] = 0;

  if (board_is_repetition(board) || recog_draw(board)) return ValueDraw;

  i64 value;
  if (mate_distance_cut(board, alpha, beta, height, value)) return value;
  const i64 old_alpha = alpha;

  attack_t attack;
  attack_set(attack, board);
  const bool in_check = attack.count != 0;
  if (height > HeightMax - 2) return evalpos(board);

  i64 best;
  i64 opt_value;
  // Out of check, the side may decline further captures, so the evaluation is a floor. In check
  // there is no such choice, and best stays ValueNone until an evasion is searched.
  if (!in_check) {
    if (simple_stalemate(board)) return ValueDraw;
    best = evalpos(board);
    if (best > alpha) {
      alpha = best;
      if (best >= beta) return best;
    }
    opt_value = use_delta ? best + delta_margin : ValueInf;
  } else {
    best = ValueNone;
    opt_value = ValueInf;
  }

  search_frame_lease lease(search_frames);
  sort_t& sort = lease.frame->sort;
  // Depth starts at 0 and falls by one per ply except on evasions, so this flag turns off deeper
  // in the line. Being in check counts as one ply shallower.
  sort_init_qs(sort, board, attack, (in_check ? depth + 1 : depth) >= check_depth);
  i64* const new_pv = lease.frame->new_pv;
  undo_t undo;
  i64 move;
  while ((move = sort_next_qs(sort)) != 0) {
    if (use_delta && beta == old_alpha + 1 && !in_check && !move_is_check(move, board) &&
        !capture_is_dangerous(move, board)) {
      value = opt_value;
      // In en passant the target square is empty, so the pawn's value is given directly.
      value += MOVE_IS_EN_PASSANT(move) ? 100 : piece_value[board.square[MOVE_TO(move)]];
      if (MOVE_IS_PROMOTE(move)) value += 900;
      if (value <= alpha) {
        if (value > best) {
          best = value;
          pv[0] = 0;
        }
        continue;
      }
    }
    move_do(board, move, undo);
    value = -full_quiescence(board, -beta, -alpha, in_check ? depth : depth - 1, height + 1, new_pv);
    move_undo(board, move, undo);
    if (search_stop) return 0;
    if (value > best) {
      best = value;
      pv_cat(pv, new_pv, move);
      if (value > alpha) {
        alpha = value;
        if (value >= beta) return value;
      }
    }
  }
  // Only a node in check can still have ValueNone here, so this is mate.
  if (best == ValueNone) return height - ValueMate;
  return best;
}

}  // namespace tarvo
