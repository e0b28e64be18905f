// Records of one search: the request, the stop bookkeeping, the root moves,
// the running statistics with the timer, and the best move found.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "tarvo_types.h"

namespace tarvo {

inline constexpr i64 ValueDraw = 0;
inline constexpr i64 ValueInf = 30000;
inline constexpr i64 ValueEvalInf = 29744;  // beyond it lie mate scores
inline constexpr i64 ValueMate = 30000;
inline constexpr i64 ValueNone = -32767;

inline constexpr i64 DepthMax = 64;
inline constexpr i64 HeightMax = 256;

inline constexpr i64 NodePV = 0;
inline constexpr i64 NodeCut = 1;
inline constexpr i64 NodeAll = -1;

inline constexpr i64 SearchUpper = 1;
inline constexpr i64 SearchLower = 2;
inline constexpr i64 SearchExact = 3;

// The position searched is TarvoChess::input_board, played on in
// TarvoChess::current_board.
struct search_input_t {
  list_t list{};
  bool infinite = false;
  bool depth_is_limited = false;
  i64 depth_limit = 0;
  bool time_is_limited = false;
  double time_limit_1 = 0.0;
  double time_limit_2 = 0.0;
  // The whole time is to be used (a front end's fixed time a move): no
  // iteration ends the search before time_limit_1 for an easy or a steady
  // best move. The game never sets it.
  bool time_is_fixed = false;
};

struct search_info_t {
  bool can_stop = false;
  // Raised from outside the search (a front end's stop); the game never does.
  std::atomic<bool> stop{false};
  i64 check_nb = 10000;
  i64 check_inc = 10000;
};

struct search_root_t {
  list_t list{};
  i64 depth = 0;
  i64 move = 0;
  i64 move_pos = 0;
  i64 last_value = 0;
  bool bad_1 = false;
  bool bad_2 = false;
  bool change = false;
  bool easy = false;
  bool flag = false;
};

struct my_timer_t {
  i64 start = 0;  // microseconds of the engine's clock
  double elapsed = 0.0;
  bool running = false;
};

struct search_current_t {
  my_timer_t timer{};
  i64 mate = 0;
  i64 depth = 0;
  i64 max_depth = 0;
  i64 node_nb = 0;
  double time = 0.0;
  double speed = 0.0;
};

struct search_best_t {
  i64 move = 0;
  i64 value = 0;  // with the move's root bonus, as the search compares it
  i64 flags = 0;
  i64 depth = 0;
  std::array<i64, HeightMax> pv{};
  // The move's own value, without its root bonus: what is reported.
  i64 own_value = 0;
};

}  // namespace tarvo
