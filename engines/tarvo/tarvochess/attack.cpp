// Direction and attack tables, and the attack, pin and check tests.
#include "tarvo_chess.h"

namespace tarvo {

namespace {

// Squares lie on a board 16 wide, so 16 is one rank and 1 is one file; a knight's 33 is two ranks
// up and one file right.
constexpr i64 KnightSteps[8] = {-33, -31, -18, -14, 14, 18, 31, 33};
constexpr i64 BishopSteps[4] = {-17, -15, 15, 17};
constexpr i64 RookSteps[4] = {-16, -1, 1, 16};
constexpr i64 QueenSteps[8] = {-17, -16, -15, -1, 1, 15, 16, 17};

// Two squares differ by at most 7 * 16 + 7 = 119, so shifting a delta by 119 gives an index from 0
// to 238.
constexpr std::size_t D(i64 delta) { return static_cast<std::size_t>(delta + 119); }

}  // namespace

// The tables are indexed by target minus origin and know nothing of blockers: a bit in delta_mask
// means only that such a piece could reach the target on an empty board.
void TarvoChess::attack_init() {
  delta_inc_line.fill(0);
  delta_inc_all.fill(0);
  delta_mask.fill(0);
  inc_mask.fill(0);
  piece_code.fill(-1);

  for (const i64 inc : QueenSteps) {
    const bool diagonal = inc == -17 || inc == -15 || inc == 15 || inc == 17;
    for (i64 dist = 1; dist <= 7; ++dist) {
      const i64 delta = inc * dist;
      delta_inc_line[D(delta)] = inc;
      delta_inc_all[D(delta)] = inc;
      delta_mask[D(delta)] |= diagonal ? BishopFlag : RookFlag;
    }
    delta_mask[D(inc)] |= KingFlag;
    inc_mask[U(inc + 17)] = diagonal ? BishopFlag : RookFlag;
  }
  for (const i64 delta : KnightSteps) {
    delta_inc_all[D(delta)] = delta;
    delta_mask[D(delta)] |= KnightFlag;
  }
  delta_mask[D(-17)] |= BlackPawnFlag;
  delta_mask[D(-15)] |= BlackPawnFlag;
  delta_mask[D(15)] |= WhitePawnFlag;
  delta_mask[D(17)] |= WhitePawnFlag;

  for (const i64 flag : {WhiteFlag, BlackFlag}) {
    piece_code[U(KnightFlag | flag)] = 0;
    piece_code[U(BishopFlag | flag)] = 1;
    piece_code[U(RookFlag | flag)] = 2;
    piece_code[U(QueenFlags | flag)] = 3;
  }

  for (auto& code : king_attack_count) code.fill(0);
  for (auto& code : king_attack_incs)
    for (auto& incs : code) incs.fill(0);

  // Many pairs of squares share one delta, and board edges cut some rays short, so offsets are
  // gathered over all pairs and duplicates dropped. At most two are kept, closed by a 0.
  const auto add = [this](i64 code, i64 delta, i64 inc) {
    auto& count = king_attack_count[U(code)][D(delta)];
    auto& incs = king_attack_incs[U(code)][D(delta)];
    for (i64 i = 0; i < count; ++i)
      if (incs[U(i)] == inc) return;
    if (count >= 2) return;
    incs[U(count++)] = inc;
    incs[U(count)] = 0;
  };

  // For each piece kind and delta, finds where a move lands next to the king. The offset to the
  // landing square is stored, not the unit step: rook a1 and king b5 give delta 65, and the rook's
  // stop on a4 gives offset 48.
  for (const i64 king : square_from_64) {
    for (const i64 from : square_from_64) {
      const i64 delta = king - from;
      for (const i64 inc : KnightSteps) {
        const i64 to = from + inc;
        if (SQUARE_IS_OK(to) && DISTANCE(to, king) == 1) add(0, delta, inc);
      }
      const auto lines = [&](i64 code, const i64* steps, int n) {
        for (int i = 0; i < n; ++i) {
          for (i64 to = from + steps[i]; SQUARE_IS_OK(to); to += steps[i]) {
            if (DISTANCE(to, king) == 1) {
              add(code, delta, to - from);
              break;
            }
          }
        }
      };
      lines(1, BishopSteps, 4);
      lines(2, RookSteps, 4);
      lines(3, QueenSteps, 8);
    }
  }
}

// `colour` is the attacking side. Pawns are looked up backwards from `to`; the listed pieces are
// filtered by delta, then walked towards `to` until something stands in the way. A knight's step
// is its whole jump, so no square between is tested.
bool TarvoChess::is_attacked(const board_t& board, i64 to, i64 colour) const {
  const i64 inc = pawn_move_inc[U(colour)];
  const i64 pawn = pawn_make[U(colour)];
  if (board.square[U(to - inc + 1)] == pawn || board.square[U(to - inc - 1)] == pawn) return true;

  const auto& pieces = board.piece_list[U(colour)];
  for (std::size_t i = 0; pieces[i] != 0; ++i) {
    const i64 from = pieces[i];
    const i64 delta = to - from;
    if (!PSEUDO_ATTACK(board.square[U(from)], delta)) continue;
    const i64 step = DELTA_INC_ALL(delta);
    i64 sq = from + step;
    while (sq != to && board.square[U(sq)] == Empty) sq += step;
    if (sq == to) return true;
  }
  return false;
}

bool TarvoChess::line_is_empty(const board_t& board, i64 from, i64 to) const {
  const i64 inc = DELTA_INC_ALL(to - from);
  // Squares that are equal or share no line have increment 0, and the walk below would stand
  // still.
  if (inc == 0) return false;
  i64 sq = from + inc;
  while (sq != to) {
    if (board.square[U(sq)] != Empty) return false;
    sq += inc;
  }
  return true;
}

// `colour` is the side of the king. The man on `square` is not looked at, so it may belong to
// either side; move_is_check relies on this to find discovered checks. Both walks stop at edge
// squares, which are not Empty.
bool TarvoChess::is_pinned(const board_t& board, i64 square, i64 colour) const {
  const i64 king = KING_POS(board, colour);
  const i64 inc = DELTA_INC_LINE(king - square);
  if (inc == 0) return false;
  i64 sq = square + inc;
  while (board.square[U(sq)] == Empty) sq += inc;
  if (sq != king) return false;
  sq = square - inc;
  while (board.square[U(sq)] == Empty) sq -= inc;
  const i64 piece = board.square[U(sq)];
  return COLOUR_IS(piece, COLOUR_OPP(colour)) && SLIDER_ATTACK(piece, inc);
}

// Lists the pieces giving check to the side to move. For a slider, step leads from the king
// towards it: rook e8 against king e1 stores 16, so e2 is the first square where it can be
// blocked. Pawns and knights get 0, having no square between.
void TarvoChess::attack_set(attack_t& attack, const board_t& board) const {
  const i64 me = board.turn;
  const i64 opp = COLOUR_OPP(me);
  const i64 king = KING_POS(board, me);
  attack.count = 0;
  // Four slots at most keep the terminator inside the record whatever the
  // position; real positions have two checkers at most.
  const auto add = [&attack](i64 square, i64 step) {
    if (attack.count >= 4) return;
    attack.square[U(attack.count)] = square;
    attack.step[U(attack.count)] = step;
    ++attack.count;
  };

  const i64 inc = pawn_move_inc[U(opp)];
  const i64 pawn = pawn_make[U(opp)];
  if (board.square[U(king - inc + 1)] == pawn) add(king - inc + 1, 0);
  if (board.square[U(king - inc - 1)] == pawn) add(king - inc - 1, 0);

  const auto& pieces = board.piece_list[U(opp)];
  for (std::size_t i = 1; pieces[i] != 0; ++i) {
    const i64 from = pieces[i];
    const i64 piece = board.square[U(from)];
    const i64 delta = king - from;
    if (!PSEUDO_ATTACK(piece, delta)) continue;
    if (PIECE_IS_SLIDER(piece)) {
      const i64 step = DELTA_INC_LINE(delta);
      i64 sq = from + step;
      while (sq != king && board.square[U(sq)] == Empty) sq += step;
      if (sq == king) add(from, -step);
    } else {
      add(from, 0);
    }
  }
  attack.square[U(attack.count)] = 0;
  attack.step[U(attack.count)] = 0;
}

bool TarvoChess::move_is_capture(i64 move, const board_t& board) {
  return MOVE_IS_EN_PASSANT(move) || board.square[U(MOVE_TO(move))] != Empty;
}

bool TarvoChess::move_is_tactical(i64 move, const board_t& board) {
  return (move & (1 << 15)) != 0 || board.square[U(MOVE_TO(move))] != Empty;
}

i64 TarvoChess::move_capture(i64 move, const board_t& board) {
  if (MOVE_IS_EN_PASSANT(move)) return MOVE_PIECE(move, board) ^ 15;
  return board.square[U(MOVE_TO(move))];
}

// Special moves are played and taken back. Others are judged unplayed: either the piece hits the
// king from its new square, or it leaves a line it was shielding. With rook e1, own pawn e4 and
// king e8, e4-e5 stays on the line and gives no check.
bool TarvoChess::move_is_check(i64 move, board_t& board) {
  if (MOVE_IS_SPECIAL(move)) {
    undo_t undo;
    move_do(board, move, undo);
    const bool check = IS_IN_CHECK(board, board.turn);
    move_undo(board, move, undo);
    return check;
  }
  const i64 from = MOVE_FROM(move);
  const i64 to = MOVE_TO(move);
  const i64 opp = COLOUR_OPP(board.turn);
  const i64 king = KING_POS(board, opp);
  if (PIECE_ATTACK(board, board.square[U(from)], to, king)) return true;
  return is_pinned(board, from, opp) && DELTA_INC_LINE(king - to) != DELTA_INC_LINE(king - from);
}

bool TarvoChess::board_is_mate(board_t& board) {
  attack_t attack;
  attack_set(attack, board);
  if (attack.count == 0) return false;
  list_t scratch;
  return !gen_evasions(scratch, board, attack, true, true);
}

// Handles only a bare king in a corner. The king's own square is not tested, so the caller must
// rule out check first, or a mate would also give true.
bool TarvoChess::simple_stalemate(const board_t& board) const {
  const i64 me = board.turn;
  const i64 opp = COLOUR_OPP(me);
  if (board.piece_count[U(me)] != 1 || board.pawn_count[U(me)] != 0) return false;
  const i64 king = KING_POS(board, me);
  if (king != A1 && king != H1 && king != A8 && king != H8) return false;
  for (const i64 inc : QueenSteps) {
    const i64 to = king + inc;
    const i64 piece = board.square[U(to)];
    if (piece != Empty && !COLOUR_IS(piece, opp)) continue;
    if (!is_attacked(board, to, opp)) return false;
  }
  return true;
}

}  // namespace tarvo
