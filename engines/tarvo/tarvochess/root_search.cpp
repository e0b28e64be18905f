/*
 * Deepens iteratively over the legal root moves until a limit or a stop ends the search. Each pass
 * of search() runs full_root one ply deeper on a list sorted by the last pass, and search_best
 * receives each new best move with its line. The flags in search_root link the parts: a falling
 * score or a challenged first move withdraws a pending stop, a steady or easy move lets the search
 * end early. The limits must already be in search_input.
 */
#include <string>

#include "engines/common/root_window.h"
#include "tarvo_chess.h"

namespace tarvo {

void TarvoChess::send_info(std::string_view text) {
  if (info_output) {
    info_output(text);
  } else {
    send(text);
  }
}

void TarvoChess::search() {
  search_input_t& input = search_input;
  gen_legal_moves(input.list, input_board);
  // A forced move needs no deep search; a smaller depth asked for still holds.
  if (input.list.size <= 1 && (!input.depth_is_limited || input.depth_limit > 4)) {
    input.depth_is_limited = true;
    input.depth_limit = 4;
  }

  // The clock runs from the first start only: a deepening that starts over
  // must not win itself more time, or a quickly solved position never ends.
  my_timer_start(search_current.timer);
  // Drawn once, outside the loops, so a move's bonus stays the same at every depth and values
  // remain comparable between iterations.
  if (root_window > 0) window_salt = static_cast<u64>(window_rnd.Next(INT64_MAX));
  search_stop = false;
  bool over = false;
  // A pass that runs through depth 63 without a stop, as an infinite search may, begins again at
  // depth 1 under a new table date.
  while (!search_stop && !over) {
    list_copy(search_root.list, input.list);
    board_copy(current_board, input_board);
    trans_set_date(trans, (trans.date + 1) % 16);
    sort_init1();
    search_full_init(search_root.list, current_board);

    for (i64 depth = 1; depth < DepthMax; ++depth) {
      search_root.bad_1 = false;
      search_root.change = false;
      board_copy(current_board, input_board);
      full_root(search_root.list, current_board, -ValueInf, depth, depth <= 1);
      if (search_stop) break;

      search_update_current();
      search_info.can_stop = true;
      if (iteration_done) iteration_done();
      // The comparison needs true values for both moves; depth 1 supplies them because its short
      // search never raises alpha.
      if (depth == 1 && search_root.list.size >= 2 && search_root.list.value[0] >= search_root.list.value[1] + 150) {
        search_root.easy = true;
      }
      if (depth > 1) {
        search_root.bad_2 = search_root.bad_1;
        search_root.bad_1 = false;
      }
      search_root.last_value = search_best.value;

      const double time = search_current.time;
      const double limit = input.time_limit_1;
      const bool early = input.time_is_limited && !input.time_is_fixed;
      // With time_limit_1 at 10 seconds, an easy move ends the search from 2 seconds and an
      // unchanged best move from 6. At 10 it ends unless this iteration's score dropped;
      // search_check then still enforces time_limit_2.
      if ((input.depth_is_limited && depth >= input.depth_limit) ||
          (input.time_is_limited && time >= limit && !search_root.bad_2) ||
          (early && time >= limit * 0.2 && search_root.easy) ||
          (early && time >= limit * 0.6 && !search_root.bad_2 && !search_root.change)) {
        search_root.flag = true;
      }
      if (search_info.can_stop && ((search_root.flag && !input.infinite) || search_info.stop)) {
        over = true;
        break;
      }
    }
  }
  search_stop = false;
  search_update_current();
}

// Returns the best value with its bonus and leaves the list sorted for the next depth. After a
// stop the 0 returned means nothing, and search_best keeps what was last recorded.
i64 TarvoChess::full_root(list_t& list, board_t& board, i64 alpha, i64 depth, bool short_search) {
  search_current.node_nb++;
  search_info.check_nb--;
  for (i64 i = 0; i < list.size; ++i) list.value[i] = ValueNone;
  const i64 old_alpha = alpha;
  i64 best = ValueNone;

  attack_t attack;
  attack_set(attack, board);
  const bool single_reply = attack.count != 0 && list.size == 1;
  i64 new_pv[HeightMax];
  undo_t undo;

  for (i64 i = 0; i < list.size; ++i) {
    const i64 move = list.move[i];
    search_root.depth = depth;
    search_root.move = move;
    search_root.move_pos = i;
    search_update_root();

    const i64 new_depth = full_new_depth(depth, move, board, single_reply, true);
    // A root move's bonus counts as part of its value: its subtree is
    // searched against alpha moved down by it (and a mate keeps its score).
    const i64 bonus = root_bonus(move);
    // With alpha 50 and a bonus of 20 the subtree must beat 30; an own value of 35 then becomes 55
    // and raises alpha.
    const i64 a = alpha > -ValueEvalInf ? alpha - bonus : alpha;
    move_do(board, move, undo);
    i64 value;
    if (short_search || best == ValueNone) {
      value = -full_search(board, -ValueInf, -a, new_depth, 1, new_pv, NodePV);
    } else {
      value = -full_search(board, -a - 1, -a, new_depth, 1, new_pv, NodeCut);
      // The one-point window only tells that the move beats a, so a full search must find its
      // value. Until that is settled the earlier choice is in doubt, hence a pending stop is
      // withdrawn.
      if (!search_stop && value > a) {
        search_root.change = true;
        search_root.easy = false;
        search_root.flag = false;
        search_update_root();
        value = -full_search(board, -ValueInf, -a, new_depth, 1, new_pv, NodePV);
      }
    }
    move_undo(board, move, undo);
    if (search_stop) return 0;
    const i64 own = value;
    if (value > -ValueEvalInf && value < ValueEvalInf) value += bonus;

    // A move that fails to beat alpha has just an upper bound, so it gets the starting alpha:
    // results 20, 15, 35 are stored as 20, -30000, 35.
    list.value[i] = value <= alpha ? old_alpha : (value >= ValueInf ? ValueInf : value);

    if (value > best && (best == ValueNone || value > alpha)) {
      search_best.move = move;
      search_best.value = value;
      search_best.own_value = own;
      search_best.flags = value <= alpha ? SearchUpper : (value >= ValueInf ? SearchLower : SearchExact);
      search_best.depth = depth;
      search_best.pv[0] = move;
      i64 n = 0;
      // Leaves room for the root move in front and the closing 0, which lands at index 255 at the
      // latest.
      while (new_pv[n] != 0 && n + 2 < HeightMax) {
        search_best.pv[n + 1] = new_pv[n];
        ++n;
      }
      search_best.pv[n + 1] = 0;
      search_update_best();
    }
    if (value > best) {
      best = value;
      if (value > alpha) {
        if (value >= ValueInf) break;
        if (!short_search) alpha = value;
      }
    }
  }

  list_sort(list);
  if (old_alpha < best && best < ValueInf) pv_fill(search_best.pv.data(), board);
  return best;
}

void TarvoChess::search_update_root() {
  search_update_current();
  if (search_current.time >= 1.0) {
    send_info("info currmove " + move_to_string(search_root.move) + " currmovenumber " +
              std::to_string(search_root.move_pos + 1));
  }
}

void TarvoChess::search_update_best() {
  search_update_current();
  // What is told is the move's own value; the bonus only chose the move.
  const i64 own = search_best.own_value;
  // Plies become moves: 29997 is mate in 3 plies, (30001 - 29997) / 2 = 2 moves; -29996 gives -2.
  if (own < -ValueEvalInf) {
    search_current.mate = -(ValueMate + own) / 2;
  } else if (own > ValueEvalInf) {
    search_current.mate = (ValueMate + 1 - own) / 2;
  } else {
    search_current.mate = 0;
  }

  std::string line = "info depth " + std::to_string(search_best.depth) + " seldepth " +
                     std::to_string(search_current.max_depth) + " score ";
  line += search_current.mate != 0 ? "mate " + std::to_string(search_current.mate) : "cp " + std::to_string(own);
  if (search_best.flags == SearchUpper) line += " upperbound";
  if (search_best.flags == SearchLower) line += " lowerbound";
  const auto millis = static_cast<i64>(search_current.time * 1000.0);
  line += " time " + std::to_string(millis) + " nodes " + std::to_string(search_current.node_nb) + " nps " +
          std::to_string(static_cast<i64>(search_current.speed)) + " pv";
  for (i64 i = 0; search_best.pv[i] != 0; ++i) line += " " + move_to_string(search_best.pv[i]);
  send_info(line);

  // Depth 1 has no earlier value to compare with. From 40, a fall to -10 or lower counts as a
  // drop, but a better move later in the same iteration can clear bad_1 again.
  if (search_best.depth > 1) {
    if (search_best.value <= search_root.last_value - 50) {
      search_root.bad_1 = true;
      search_root.easy = false;
      search_root.flag = false;
    } else {
      search_root.bad_1 = false;
    }
  }
}

i64 TarvoChess::root_bonus(i64 move) const {
  return chess::RootWindowBonus(window_salt, static_cast<u64>(move), root_window);
}

// Puts the line's moves back into the table, from its end to the root, each under the key of the
// position it is played in. Depth -127 and the full window claim nothing about the score.
void TarvoChess::pv_fill(const i64 pv[], board_t& board) {
  const i64 move = pv[0];
  if (move == MoveNone || move == MoveNull) return;
  undo_t undo;
  move_do(board, move, undo);
  pv_fill(pv + 1, board);
  move_undo(board, move, undo);
  trans_rtrv bounds;
  bounds.min_value = -ValueInf;
  bounds.max_value = ValueInf;
  trans_store(trans, board.key, move, -127, bounds);
}

}  // namespace tarvo
