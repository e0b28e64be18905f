/*
 * Hands out moves one at a time in a promising order, so that a search that stops early need not
 * generate or test the rest. sort_init1 must first reset the tables and write the stage programme;
 * sort_init2 or sort_init_qs then picks a starting point in it, and sort_next or sort_next_qs
 * fills the list stage by stage and tests each move just before returning it. The killer and
 * history tables, fed by good_move, history_good and history_bad, order the quiet moves. A return
 * of 0 ends the sequence, and the board must hold the same position at each call.
 */
#include "tarvo_chess.h"

namespace tarvo {

namespace {

constexpr std::int64_t kHistoryMax = 16383;
constexpr std::int64_t kTransMoveValue = 32766;
constexpr std::int64_t kGoodCaptureBonus = 4000;
// These offsets rank evasions: table move, good captures from about 4000, killers at 4 and 3,
// quiet moves from -24000 to -7617, then bad captures near -28000.
constexpr std::int64_t kBadCaptureMalus = -28000;
constexpr std::int64_t kQuietMalus = -24000;
// Equals the highest ratio hist_hit * 16384 / hist_tot can reach, and is reported for moves that
// have no ratio of their own.
constexpr std::int64_t kNoSortValue = 16384;

}  // namespace

// Each of 12 piece kinds has 64 entries, chosen by the low six bits of the move: kind 3 with low
// bits 20 gives 3 * 64 + 20 = 212. The moving piece is read from the board, so the move must not
// have been played yet.
std::int64_t TarvoChess::history_index(std::int64_t move, const board_t& board) const {
  return piece_to_12[board.square[MOVE_FROM(move)]] * 64 + (move & 63);
}

void TarvoChess::sort_init1() {
  for (auto& pair : killer) pair[0] = pair[1] = 0;
  for (std::int64_t i = 0; i < 768; ++i) {
    history[i] = 0;
    // Both counters start at 1, so the division in sort_next has no zero divisor and an untried
    // move gets the full ratio of 16384.
    hist_hit[i] = 1;
    hist_tot[i] = 1;
  }
  for (std::int64_t& code : stage_code) code = GEN_END;
  // Several short programmes lie end to end, each closed by GEN_END. The SORT_ constants stored in
  // sort.gen are positions in this table, so they must change with it.
  static constexpr std::int64_t programme[15] = {
      GEN_LEGAL_EVASION, GEN_END,         GEN_TRANS, GEN_GOOD_CAPTURE, GEN_KILLER,
      GEN_QUIET,         GEN_BAD_CAPTURE, GEN_END,   GEN_EVASION_QS,   GEN_END,
      GEN_CAPTURE_QS,    GEN_CHECK_QS,    GEN_END,   GEN_CAPTURE_QS,   GEN_END,
  };
  for (std::int64_t i = 0; i < 15; ++i) stage_code[i] = programme[i];
}

void TarvoChess::sort_init2(sort_t& sort, board_t& board, const attack_t& attack, std::int64_t /*depth*/,
                            std::int64_t height, std::int64_t trans_killer) {
  sort.board = &board;
  sort.attack = &attack;
  sort.height = height;
  sort.trans_killer = trans_killer;
  // The killers are copied, so the quiet stage skips the same two moves the killer stage tried,
  // even if the table has changed in the meantime.
  sort.killer_1 = killer[height][0];
  sort.killer_2 = killer[height][1];
  if (attack.count != 0) {
    // In check, all moves are generated legal and scored at once, which is why TEST_NONE returns
    // them untested.
    gen_legal_evasions(sort.list, board, attack);
    note_moves(sort.list, board, height, trans_killer);
    list_sort(sort.list);
    sort.gen = SORT_EVASION_DONE;
    sort.test = TEST_NONE;
  } else {
    sort.list.size = 0;
    sort.gen = SORT_MAIN_START;
  }
  sort.pos = 0;
}

// Serves the current list through the test of its stage, and loads the next stage when the list
// runs out. After returning 0 the stage counter has moved past the end mark, so the caller must
// stop there.
std::int64_t TarvoChess::sort_next(sort_t& sort) {
  board_t& board = *sort.board;
  for (;;) {
    while (sort.pos < sort.list.size) {
      const std::int64_t move = sort.list.move[sort.pos];
      sort.value = kNoSortValue;
      sort.pos++;
      switch (sort.test) {
        case TEST_NONE:
          return move;
        case TEST_TRANS_KILLER:
          // A stored move may come from another position, so it must first fit this board.
          if (move_is_pseudo(move, board) && pseudo_is_legal(move, board)) return move;
          break;
        case TEST_GOOD_CAPTURE:
          if (move == sort.trans_killer) break;
          // Losing captures are put aside in sorted order; their legality is tested only if the
          // bad-capture stage is reached.
          if (!capture_is_good(move, board)) {
            LIST_ADD(sort.bad, move);
            break;
          }
          if (pseudo_is_legal(move, board)) return move;
          break;
        case TEST_BAD_CAPTURE:
          if (pseudo_is_legal(move, board)) return move;
          break;
        case TEST_KILLER:
          if (move != sort.trans_killer && quiet_is_pseudo(move, board) && pseudo_is_legal(move, board)) {
            return move;
          }
          break;
        case TEST_QUIET:
          // These were dealt with in earlier stages. A killer refused there was unplayable here,
          // so skipping it loses nothing.
          if (move == sort.trans_killer || move == sort.killer_1 || move == sort.killer_2) break;
          if (!pseudo_is_legal(move, board)) break;
          {
            const std::int64_t index = history_index(move, board);
            // Share of successes on a scale of 16384: 3 hits in 4 tries give 12288.
            sort.value = hist_hit[index] * 16384 / hist_tot[index];
          }
          return move;
        default:
          return 0;
      }
    }
    const std::int64_t stage = stage_code[sort.gen++];
    list_t& list = sort.list;
    switch (stage) {
      case GEN_TRANS:
        list.size = 0;
        if (sort.trans_killer != 0) LIST_ADD(list, sort.trans_killer);
        sort.test = TEST_TRANS_KILLER;
        break;
      case GEN_GOOD_CAPTURE:
        list.size = 0;
        add_captures(list, board);
        add_en_passant_captures(list, board);
        note_mvv_lva(list, board);
        list_sort(list);
        // Must be emptied before the good-capture test starts adding to it.
        sort.bad.size = 0;
        sort.test = TEST_GOOD_CAPTURE;
        break;
      case GEN_BAD_CAPTURE:
        list_copy(list, sort.bad);
        sort.test = TEST_BAD_CAPTURE;
        break;
      case GEN_KILLER:
        list.size = 0;
        if (sort.killer_1 != 0) LIST_ADD(list, sort.killer_1);
        if (sort.killer_2 != 0) LIST_ADD(list, sort.killer_2);
        sort.test = TEST_KILLER;
        break;
      case GEN_QUIET:
        list.size = 0;
        add_quiet_moves(list, board);
        add_castle_moves(list, board);
        // A single move needs no score, since nothing is compared with it.
        if (list.size >= 2) {
          for (std::int64_t i = 0; i < list.size; ++i) list.value[i] = quiet_move_value(list.move[i], board);
        }
        list_sort(list);
        sort.test = TEST_QUIET;
        break;
      default:
        return 0;
    }
    sort.pos = 0;
  }
}

// sort.test is left unset: the list is empty, so the first sort_next_qs call loads a stage, and
// with it the test, before any move is tested.
void TarvoChess::sort_init_qs(sort_t& sort, board_t& board, const attack_t& attack, bool checks) {
  sort.board = &board;
  sort.attack = &attack;
  if (attack.count != 0) {
    sort.gen = SORT_QS_EVASION_START;
  } else if (checks) {
    sort.gen = SORT_QS_CHECKS_START;
  } else {
    sort.gen = SORT_QS_START;
  }
  sort.list.size = 0;
  sort.pos = 0;
}

// Works like sort_next, but drops losing captures for good and takes quiet checks only when
// see_move is not negative.
std::int64_t TarvoChess::sort_next_qs(sort_t& sort) {
  board_t& board = *sort.board;
  for (;;) {
    while (sort.pos < sort.list.size) {
      const std::int64_t move = sort.list.move[sort.pos];
      sort.pos++;
      switch (sort.test) {
        case TEST_LEGAL:
          if (pseudo_is_legal(move, board)) return move;
          break;
        case TEST_CAPTURE_QS:
          if (capture_is_good(move, board) && pseudo_is_legal(move, board)) return move;
          break;
        case TEST_CHECK_QS:
          if (see_move(move, board) >= 0 && pseudo_is_legal(move, board)) return move;
          break;
        default:
          return 0;
      }
    }
    const std::int64_t stage = stage_code[sort.gen++];
    list_t& list = sort.list;
    switch (stage) {
      case GEN_EVASION_QS:
        // Legality is left to TEST_LEGAL, so moves never reached cost no test. gen_evasions clears
        // the list itself.
        gen_evasions(list, board, *sort.attack, false, false);
        if (list.size >= 2) {
          for (std::int64_t i = 0; i < list.size; ++i) {
            const std::int64_t move = list.move[i];
            list.value[i] = move_is_tactical(move, board) ? mvv_lva(move, board) : kQuietMalus;
          }
        }
        list_sort(list);
        sort.test = TEST_LEGAL;
        break;
      case GEN_CAPTURE_QS:
        list.size = 0;
        add_captures(list, board);
        add_en_passant_captures(list, board);
        note_mvv_lva(list, board);
        list_sort(list);
        sort.test = TEST_CAPTURE_QS;
        break;
      case GEN_CHECK_QS:
        list.size = 0;
        add_quiet_checks(list, board);
        add_castle_checks(list, board);
        sort.test = TEST_CHECK_QS;
        break;
      default:
        return 0;
    }
    sort.pos = 0;
  }
}

void TarvoChess::note_mvv_lva(list_t& list, const board_t& board) const {
  if (list.size < 2) return;
  for (std::int64_t i = 0; i < list.size; ++i) list.value[i] = mvv_lva(list.move[i], board);
}

void TarvoChess::note_moves(list_t& list, board_t& board, std::int64_t height, std::int64_t trans_killer) {
  if (list.size < 2) return;
  for (std::int64_t i = 0; i < list.size; ++i) {
    list.value[i] = move_value(list.move[i], board, height, trans_killer);
  }
}

// Builds a key for a fixed order that ignores move quality: the low 12 bits count first, then the
// next two. Move 4096 + 5 gives -(20 | 1) = -21; the minus sign makes list_sort, which sorts
// downwards, put small keys first.
void TarvoChess::list_note(list_t& list) const {
  for (std::int64_t i = 0; i < list.size; ++i) {
    const std::int64_t move = list.move[i];
    list.value[i] = -(((move & 4095) * 4) | ((move / 4096) & 3));
  }
}

// Stable insertion sort by decreasing value; the bound check stands in for
// a sentinel so that a full list of 99 moves stays inside its arrays.
void TarvoChess::list_sort(list_t& list) const {
  // The part after i is already sorted. From 5, 9, 7 the 5 moves past 9 and 7 to give 9, 7, 5; the
  // strict comparison leaves equal values in their order.
  for (std::int64_t i = list.size - 2; i >= 0; --i) {
    const std::int64_t move = list.move[i];
    const std::int64_t value = list.value[i];
    std::int64_t j = i;
    while (j + 1 < list.size && value < list.value[j + 1]) {
      list.move[j] = list.move[j + 1];
      list.value[j] = list.value[j + 1];
      ++j;
    }
    list.move[j] = move;
    list.value[j] = value;
  }
}

void TarvoChess::list_copy(list_t& dst, const list_t& src) const {
  dst.size = src.size;
  for (std::int64_t i = 0; i < src.size; ++i) {
    dst.move[i] = src.move[i];
    dst.value[i] = src.value[i];
  }
}

// The table move is tested first, so it leads whatever kind of move it is; captures and promotions
// come before the killer tests.
std::int64_t TarvoChess::move_value(std::int64_t move, board_t& board, std::int64_t height, std::int64_t trans_killer) {
  if (move == trans_killer) return kTransMoveValue;
  if (move_is_tactical(move, board)) return capture_value(move, board);
  if (move == killer[height][0]) return 4;
  if (move == killer[height][1]) return 3;
  return quiet_move_value(move, board);
}

std::int64_t TarvoChess::capture_value(std::int64_t move, board_t& board) {
  const std::int64_t value = mvv_lva(move, board);
  return capture_is_good(move, board) ? value + kGoodCaptureBonus : value + kBadCaptureMalus;
}

std::int64_t TarvoChess::quiet_move_value(std::int64_t move, const board_t& board) const {
  return history[history_index(move, board)] + kQuietMalus;
}

// The captured man weighs six times as much as the capturer: orders 4 taken by 1 give 24 - 1 + 5 =
// 28, and 1 taken by 4 gives 7. With nothing captured the move is taken to be a promotion, so
// quiet moves must not be passed.
std::int64_t TarvoChess::mvv_lva(std::int64_t move, const board_t& board) const {
  if (MOVE_IS_EN_PASSANT(move)) return 5;
  const std::int64_t captured = board.square[MOVE_TO(move)];
  if (captured != 0) {
    return 6 * piece_order[captured] - piece_order[board.square[MOVE_FROM(move)]] + 5;
  }
  return piece_order[move_promote(move)] - 5;
}

void TarvoChess::good_move(std::int64_t move, const board_t& board, std::int64_t depth, std::int64_t height) {
  if (move_is_tactical(move, board)) return;
  // Shifting only for a new move keeps the two killers different; a move already in second place
  // swaps with the first.
  if (move != killer[height][0]) {
    killer[height][1] = killer[height][0];
    killer[height][0] = move;
  }
  const std::int64_t index = history_index(move, board);
  // Deeper results weigh more: depth 6 adds 36, depth 2 only 4.
  history[index] += depth * depth;
  if (history[index] > kHistoryMax) {
    // All entries are halved together, which keeps their ranking; rounding up keeps an entry of 1
    // from falling to 0.
    for (std::int64_t& entry : history) entry = (entry + 1) / 2;
  }
}

// Raises hits and tries together, while history_bad raises tries alone, so hits never exceed tries
// and the ratio stays within 16384.
void TarvoChess::history_good(std::int64_t move, const board_t& board) {
  if (move_is_tactical(move, board)) return;
  const std::int64_t index = history_index(move, board);
  hist_hit[index]++;
  hist_tot[index]++;
  // Halving both counters keeps the ratio while giving newer results more weight: 4096 hits in
  // 16384 tries become 2048 in 8192.
  if (hist_tot[index] > kHistoryMax) {
    hist_hit[index] = (hist_hit[index] + 1) / 2;
    hist_tot[index] = (hist_tot[index] + 1) / 2;
  }
}

// Must be called before the move is played, like the other updates, because history_index reads
// the piece from its starting square.
void TarvoChess::history_bad(std::int64_t move, const board_t& board) {
  if (move_is_tactical(move, board)) return;
  const std::int64_t index = history_index(move, board);
  hist_tot[index]++;
  if (hist_tot[index] > kHistoryMax) {
    hist_hit[index] = (hist_hit[index] + 1) / 2;
    hist_tot[index] = (hist_tot[index] + 1) / 2;
  }
}

}  // namespace tarvo
