/*
 * Prepares a search and decides when it must stop. search_clear resets the records and has to run
 * before the limits are filled in; search_full_init loads the options and orders the root moves
 * for each deepening. During the search the clock feeds search_current, from which search_check
 * raises search_stop, while search() reads the same time between iterations.
 */
#include <chrono>
#include <cmath>

#include "tarvo_chess.h"

namespace tarvo {

i64 TarvoChess::clock_now() const {
  if (clock) return clock();
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void TarvoChess::my_timer_start(my_timer_t& timer) const {
  timer.elapsed = 0.0;
  timer.running = true;
  timer.start = clock_now();
}

// In whole seconds 1,999,999 microseconds count as 1.0, so a limit of 2 is not yet reached. A
// timer that is not running returns its stored value.
double TarvoChess::my_timer_elapsed_real(my_timer_t& timer) const {
  if (timer.running) {
    const i64 micros = std::llabs(clock_now() - timer.start);
    // The game's clock advances in whole seconds; a front end may ask for more.
    timer.elapsed = timer_whole_seconds ? static_cast<double>(micros / 1000000) : static_cast<double>(micros) / 1e6;
  }
  return timer.elapsed;
}

// The move lists are left alone, as search() fills them itself. Clearing the first pv entry is
// enough, because a line ends at its first 0.
void TarvoChess::search_clear() {
  search_input.infinite = false;
  search_input.depth_is_limited = false;
  search_input.depth_limit = 0;
  search_input.time_is_limited = false;
  search_input.time_limit_1 = 0.0;
  search_input.time_limit_2 = 0.0;
  search_input.time_is_fixed = false;

  search_info.can_stop = false;
  search_info.stop = false;
  search_info.check_nb = 10000;
  search_info.check_inc = 10000;

  search_best.move = 0;
  search_best.value = 0;
  search_best.own_value = 0;
  search_best.flags = 0;
  search_best.depth = 0;
  search_best.pv[0] = 0;

  search_root.depth = 0;
  search_root.move = 0;
  search_root.move_pos = 0;
  search_root.last_value = 0;
  search_root.bad_1 = false;
  search_root.bad_2 = false;
  search_root.change = false;
  search_root.easy = false;
  search_root.flag = false;

  search_current.mate = 0;
  search_current.depth = 0;
  search_current.max_depth = 0;
  search_current.node_nb = 0;
  search_current.time = 0.0;
  search_current.speed = 0.0;
  search_current.timer = my_timer_t{};
}

void TarvoChess::search_settings_load() {
  const std::string null_move = option_get("nullMove Pruning");
  use_null = null_move != "Never";
  // Any setting other than "Always" and "Never" keeps the null move but turns on its evaluation
  // condition as well.
  use_null_eval = null_move != "Always" && null_move != "Never";
  null_reduction = option_get_int("nullMove Reduction");

  const std::string verification = option_get("Verification Search");
  use_verification = verification != "Never";
  verification_endgame = verification != "Always" && verification != "Never";
  verification_reduction = option_get_int("Verification Reduction");

  use_history = option_get_bool("History Pruning");
  // Turns a percentage into a share of 16384, rounded to the nearest: 60 gives 983090 / 100 =
  // 9830.
  history_value = (option_get_int("History Threshold") * 16384 + 50) / 100;
  use_futility = option_get_bool("Futility Pruning");
  futility_margin = option_get_int("Futility Margin");
  use_delta = option_get_bool("Delta Pruning");
  delta_margin = option_get_int("Delta Margin");
  quiescence_check_plies = option_get_int("Quiescence Check Plies");
  check_depth = 1 - quiescence_check_plies;
}

void TarvoChess::search_full_init(list_t& list, board_t& board) {
  search_settings_load();
  list_note(list);
  list_sort(list);
  trans_rtrv found;
  // Without a table entry the move is 0, so found is not read unless the lookup succeeded.
  const i64 trans_move = trans_retrieve(trans, board.key, found) ? found.move : 0;
  note_moves(list, board, 0, trans_move);
  list_sort(list);
}

void TarvoChess::search_check() {
  // The time is read at every check, not only at root moves: a root move's
  // subtree may take longer than the whole limit (more so on a loaded
  // machine), and the limit must hold by the wall clock.
  search_update_current();
  const search_input_t& input = search_input;
  search_root_t& root = search_root;
  const double time = search_current.time;
  if (input.depth_is_limited && root.depth > input.depth_limit) root.flag = true;
  if (input.time_is_limited && time >= input.time_limit_2) root.flag = true;
  // The first limit cuts into an iteration only while its first move is being searched and no drop
  // is pending. Once later moves are being tried, the iteration may run on until time_limit_2.
  if (input.time_is_limited && time >= input.time_limit_1 && !root.bad_1 && !root.bad_2 && root.move_pos == 0) {
    root.flag = true;
  }
  if (stop_request != nullptr && stop_request->load(std::memory_order_relaxed)) search_info.stop = true;
  if (node_limit > 0 && search_current.node_nb >= node_limit) search_info.stop = true;
  // can_stop holds back even an outside stop or the node limit until depth 1 has finished, so a
  // legal position with moves has a best move to play. An infinite search ignores root.flag but
  // obeys search_info.stop.
  if (search_info.can_stop && ((root.flag && !input.infinite) || search_info.stop)) search_stop = true;
}

void TarvoChess::search_update_current() {
  search_current.time = my_timer_elapsed_real(search_current.timer);
  // Below one second the speed stays 0, which also avoids dividing by a zero time.
  search_current.speed =
      search_current.time >= 1.0 ? static_cast<double>(search_current.node_nb) / search_current.time : 0.0;
}

}  // namespace tarvo
