/*
 * Works out what a capture wins once both sides have recaptured on the target square.
 * capture_is_good settles the clear cases and leaves the rest to see_move, which lists attackers
 * and defenders; see_rec then lets the sides take turns, popping from the end of their lists. The
 * board is not changed meanwhile, so alists_hidden adds the sliders that a departing piece
 * uncovers.
 */
#include <algorithm>

#include "tarvo_chess.h"

namespace tarvo {

namespace {

constexpr std::int64_t kKingValue = 10000;
constexpr std::int64_t kQueenValue = 1000;
constexpr std::int64_t kPawnValue = 100;

}  // namespace

bool TarvoChess::capture_is_good(std::int64_t move, const board_t& board) const {
  if (MOVE_IS_EN_PASSANT(move)) return true;
  if (move_is_under_promote(move)) return false;
  const std::int64_t captured = board.square[MOVE_TO(move)];
  if (captured != 0) {
    if (MOVE_IS_PROMOTE(move)) return true;
    // A capture worth at least the mover cannot lose even if it is retaken, so 325 for 325 passes
    // without an exchange.
    if (piece_value[captured] >= piece_value[board.square[MOVE_FROM(move)]]) return true;
  }
  return see_move(move, board) >= 0;
}

void TarvoChess::alist_add(alist_t& list, std::int64_t square, const board_t& board) const {
  if (list.size >= 16) return;
  const std::int64_t piece = board.square[square];
  std::int64_t i = list.size;
  // The order is by piece code, highest first, not by piece_value.
  while (i > 0 && board.square[list.square[i - 1]] < piece) {
    list.square[i] = list.square[i - 1];
    --i;
  }
  list.square[i] = square;
  list.size++;
}

std::int64_t TarvoChess::alist_pop(alist_t& list) const {
  // 0 also ends piece_list and is no square, so see_rec reads it as no capturer left.
  if (list.size == 0) return 0;
  return list.square[--list.size];
}

void TarvoChess::alist_remove(alist_t& list, std::int64_t pos) const {
  for (std::int64_t i = pos; i + 1 < list.size; ++i) list.square[i] = list.square[i + 1];
  list.size--;
}

void TarvoChess::alist_build(alist_t& list, const board_t& board, std::int64_t to, std::int64_t colour) const {
  for (std::int64_t i = 0; board.piece_list[colour][i] != 0; ++i) {
    const std::int64_t from = board.piece_list[colour][i];
    if (PIECE_ATTACK(board, board.square[from], from, to)) alist_add(list, from, board);
  }
  const std::int64_t pawn = colour == 0 ? 5 : 10;
  // Rows are 16 apart, so a pawn of colour 0 captures from to - 15 or to - 17.
  const std::int64_t step = colour == 0 ? 16 : -16;
  for (std::int64_t from : {to - step + 1, to - step - 1}) {
    if (board.square[from] == pawn) alist_add(list, from, board);
  }
}

void TarvoChess::alists_hidden(alists_t& alists, const board_t& board, std::int64_t from, std::int64_t to) const {
  const std::int64_t inc = delta_inc_line[to - from + 119];
  if (inc == 0) return;
  // Walks away from to until a nonzero square. The loop has no other bound, so the squares round
  // the board must not hold 0.
  std::int64_t sq = from - inc;
  while (board.square[sq] == 0) sq -= inc;
  const std::int64_t piece = board.square[sq];
  if (SLIDER_ATTACK(piece, inc)) alist_add(alists.alist[(piece & 1) != 0 ? 0 : 1], sq, board);
}

std::int64_t TarvoChess::see_move(std::int64_t move, const board_t& board) const {
  const std::int64_t from = MOVE_FROM(move);
  const std::int64_t to = MOVE_TO(move);
  const std::int64_t mover = board.square[from];
  const std::int64_t att = (mover & 1) != 0 ? 0 : 1;
  const std::int64_t def = att ^ 1;
  std::int64_t piece_on_to = mover;

  alists_t alists;
  alists_hidden(alists, board, from, to);

  std::int64_t value = piece_value[board.square[to]];
  if (MOVE_IS_PROMOTE(move)) {
    piece_on_to = move_promote(move);
    value += piece_value[piece_on_to] - kPawnValue;
  } else if (MOVE_IS_EN_PASSANT(move)) {
    value += kPawnValue;
    // The captured pawn stands on to ^ 16, and its removal can open a line as well.
    alists_hidden(alists, board, to ^ 16, to);
  }

  alist_t& defenders = alists.alist[def];
  alist_build(defenders, board, to, def);
  if (defenders.size == 0) return value;

  alist_t& attackers = alists.alist[att];
  alist_build(attackers, board, to, att);
  for (std::int64_t i = 0; i < attackers.size; ++i) {
    // The mover still stands on the board and may be listed, but its capture is already spent.
    if (attackers.square[i] == from) {
      alist_remove(attackers, i);
      break;
    }
  }
  // A rook taking a pawn guarded by one pawn gives 100 - 500 = -400; with a second attacker it is
  // 100 - (500 - 100) = -300.
  return value - see_rec(alists, board, def, to, piece_value[piece_on_to]);
}

std::int64_t TarvoChess::see_rec(alists_t& alists, const board_t& board, std::int64_t colour, std::int64_t to,
                                 std::int64_t captured_value) const {
  const std::int64_t from = alist_pop(alists.alist[colour]);
  if (from == 0) return 0;
  alists_hidden(alists, board, from, to);
  std::int64_t value = captured_value;
  // Taking the king ends the exchange, so a king capturing on a guarded square shows a huge loss.
  if (value == kKingValue) return kKingValue;
  const std::int64_t piece = board.square[from];
  std::int64_t next_value = piece_value[piece];
  if (PIECE_IS_PAWN(piece) && square_is_promote[to]) {
    // A pawn promoting as it recaptures gains 900 more, but then a queen is at stake.
    next_value = kQueenValue;
    value += kQueenValue - kPawnValue;
  }
  value -= see_rec(alists, board, colour ^ 1, to, next_value);
  // A side may decline to recapture, so its turn is never worth less than 0. The first move in
  // see_move has no such choice and can come out negative.
  return std::max<std::int64_t>(value, 0);
}

}  // namespace tarvo
