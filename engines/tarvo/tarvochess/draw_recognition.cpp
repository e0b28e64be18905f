/*
 * Recognises endings that are drawn or nearly drawn although one side is ahead in material.
 * recog_draw gives a yes or no for positions with very few men, while eval_draw lowers the scale
 * of a side that can hardly win. Both pick their case from the recognizer and flags of the
 * material record. The men are then mirrored so that the pawn side moves up with its first pawn on
 * files a to d, and turn is flipped to match, 0 meaning the pawn side. The geometric tests
 * therefore handle one orientation and must not be given raw board squares.
 */
#include <cstdlib>

#include "tarvo_chess.h"

namespace tarvo {

namespace {

// Squares of the normalised frame (the pawn side is White, moving up).
constexpr std::int64_t sq_of(std::int64_t file, std::int64_t rank) { return SQUARE_MAKE(file + 4, rank + 3); }
constexpr std::int64_t A7 = sq_of(0, 7), B7 = sq_of(1, 7), C7 = sq_of(2, 7), D7 = sq_of(3, 7);
constexpr std::int64_t E7 = sq_of(4, 7), G7 = sq_of(6, 7), H7 = sq_of(7, 7);

// File 0..7 (a..h) and rank 1..8 of a board square.
constexpr std::int64_t file_of(std::int64_t sq) { return (sq & 15) - 4; }
// Square 164 is a7: 164 >> 4 is 10, less 3 gives rank 7, and its low four bits, 4, give file 0.
constexpr std::int64_t rank_of(std::int64_t sq) { return (sq >> 4) - 3; }
// Holds only for a pawn moving up: it keeps the file and takes row 11, the eighth rank.
constexpr std::int64_t promotion_square(std::int64_t pawn) { return (pawn & 15) + 11 * 16; }
// Swaps columns 4 and 11, 5 and 10, and so on. One mirroring changes a square's colour, so colours
// may be compared only between squares that were mirrored alike.
constexpr std::int64_t mirror_file(std::int64_t sq) { return sq ^ 15; }
constexpr std::int64_t mirror_rank(std::int64_t sq) { return sq ^ 240; }
constexpr bool on_king_side(std::int64_t sq) { return (sq & 8) != 0; }

// The pawn (first entry), its side's man and the other king, seen from the
// pawn side moving up with the pawn on files a..d.
void normalise(std::int64_t men[3], std::int64_t pawn_colour) {
  // Decided before the loop, because the first pass overwrites men[0].
  const bool flip_file = on_king_side(men[0]);
  for (int i = 0; i < 3; ++i) {
    if (pawn_colour == 1) men[i] = mirror_rank(men[i]);
    if (flip_file) men[i] = mirror_file(men[i]);
  }
}

// Kings with bishops only, all on squares of one colour: no mate is
// possible, however many bishops there are. Cheap when pawns are left.
bool bishops_of_one_colour(const board_t& board) {
  if (board.pawn_count[White] + board.pawn_count[Black] != 0) return false;
  const auto& k = board.kind_count;
  for (const std::int64_t kind : {Knight12, Rook12, Queen12})
    if (k[kind + White] + k[kind + Black] != 0) return false;
  // Bit set of the square colours the bishops stand on; 3 means both occur. Bare kings leave it 0
  // and count as drawn too. The scan starts at entry 1 because the king is sorted to entry 0.
  std::int64_t colours = 0;
  for (std::int64_t c = 0; c < 2; ++c)
    for (std::int64_t i = 1; board.piece_list[c][i] != 0; ++i)
      colours |= std::int64_t{1} << SQUARE_COLOUR(board.piece_list[c][i]);
  return colours != 3;
}

}  // namespace

// Writes the pawn side's king, pieces and pawns, then the other side's, and a closing 0; the draw_
// functions rely on this order. King, rook and pawn against king and rook gives entries 0 to 4.
// The colour passed must own a pawn, since its first pawn decides the file mirroring.
void TarvoChess::draw_init_list(std::int64_t list[], const board_t& board, std::int64_t colour) const {
  std::int64_t n = 0;
  const std::int64_t sides[2] = {colour, colour ^ 1};
  for (std::int64_t c : sides) {
    for (std::int64_t i = 0; board.piece_list[c][i] != 0; ++i) list[n++] = board.piece_list[c][i];
    for (std::int64_t i = 0; board.pawn_list[c][i] != 0; ++i) list[n++] = board.pawn_list[c][i];
  }
  list[n] = 0;
  const bool flip_file = on_king_side(board.pawn_list[colour][0]);
  for (std::int64_t i = 0; i < n; ++i) {
    if (flip_file) list[i] = mirror_file(list[i]);
    if (colour == 1) list[i] = mirror_rank(list[i]);
  }
}

// Compares square colours only: true means a bishop of that colour could reach the square in
// principle, not that its path is open now.
bool TarvoChess::bishop_can_attack(const board_t& board, std::int64_t square, std::int64_t colour) const {
  for (std::int64_t i = 1; board.piece_list[colour][i] != 0; ++i) {
    const std::int64_t from = board.piece_list[colour][i];
    if ((board.square[from] & 96) == 32 && SQUARE_COLOUR(from) == SQUARE_COLOUR(square)) return true;
  }
  return false;
}

bool TarvoChess::recog_draw(const board_t& board) {
  // With five or more men the material lookup is skipped, as only the bishop rule can still apply.
  if (board.total_count >= 5) return bishops_of_one_colour(board);
  material_info_t m;
  material_get_info(m, board);
  if ((m.flags & DRAW_NODE_FLAG) == 0) return bishops_of_one_colour(board);
  switch (m.recognizer) {
    case MAT_KK:
    case MAT_KBK:
    case MAT_KKB:
    case MAT_KNK:
    case MAT_KKN:
      return true;
    case MAT_KPK:
    case MAT_KKP: {
      // me is the pawn's side, so turn ^ me below is 0 exactly when that side is to move.
      const std::int64_t me = m.recognizer == MAT_KPK ? 0 : 1;
      std::int64_t men[3] = {board.pawn_list[me][0], board.piece_list[me][0], board.piece_list[me ^ 1][0]};
      normalise(men, me);
      return kpk_draw(men[0], men[1], men[2], board.turn ^ me);
    }
    case MAT_KBKB:
      return SQUARE_COLOUR(board.piece_list[0][1]) == SQUARE_COLOUR(board.piece_list[1][1]);
    case MAT_KBPK:
    case MAT_KKBP: {
      const std::int64_t me = m.recognizer == MAT_KBPK ? 0 : 1;
      // The second man here is the bishop, not the king: kbpk_draw does not look at the pawn
      // side's king.
      std::int64_t men[3] = {board.pawn_list[me][0], board.piece_list[me][1], board.piece_list[me ^ 1][0]};
      normalise(men, me);
      return kbpk_draw(men[0], men[1], men[2]);
    }
    default:
      return false;
  }
}

// Tests king and pawn against king by pattern, not by search; false means only that no pattern
// matched.
bool TarvoChess::kpk_draw(std::int64_t wp, std::int64_t wk, std::int64_t bk, std::int64_t turn) const {
  const std::int64_t rank = rank_of(wp);
  if (bk == wp + 16) {
    if (rank <= 6) return true;
    if (rank == 7) {
      // Pawn d7, defender d8, attacker c6 or e6: with the attacker to move, the pawn is lost or d6
      // gives stalemate. With the defender to move, those two squares win, and from elsewhere the
      // pawn falls or it is stalemate.
      const bool beside_behind = wk == wp - 15 || wk == wp - 17;
      if (turn == 0 ? beside_behind : !beside_behind) return true;
    }
  } else if (bk == wp + 32) {
    // What remains undrawn is a pawn on the sixth rank or beyond, its king beside it and its side
    // to move: with d6, king c6 and defender d8, d7 wins.
    if (rank <= 5 || turn != 0 || (wk != wp - 1 && wk != wp + 1)) return true;
  } else if (wk == wp - 1 || wk == wp + 1 || ((wk == wp + 15 || wk == wp + 16 || wk == wp + 17) && rank <= 4)) {
    // Pawn d3, king d4, defender d6, pawn side to move: its king must give way. The limit of rank
    // 4 above matters because a king on the sixth rank ahead of its pawn wins even without the
    // opposition.
    if (bk == wk + 32 && turn == 0) return true;  // the defender keeps the opposition
  }
  if (file_of(wp) == 0) {
    // A rook pawn cannot drive the king out of the corner.
    if (DISTANCE(bk, A8) <= 1) return true;
    // A pawn on its second rank may step two squares, so it counts as being on the third.
    const std::int64_t pawn_rank = rank < 3 ? 3 : rank;
    if (file_of(wk) == 0 && file_of(bk) == 2 && rank_of(bk) > pawn_rank) return true;
  }
  return false;
}

// The bishop cannot control the corner where the a-pawn promotes. Mirroring changes bishop and
// corner alike, so this one test covers all four corners.
bool TarvoChess::kbpk_draw(std::int64_t wp, std::int64_t wb, std::int64_t bk) const {
  return file_of(wp) == 0 && DISTANCE(bk, A8) <= 1 && SQUARE_COLOUR(wb) != SQUARE_COLOUR(A8);
}

// Lowers scale entries and leaves the others as the caller set them. Rules for each side come
// first, then the recognised ending, which sets both sides.
void TarvoChess::eval_draw(const board_t& board, const material_info_t& m, const pawn_info_t& p,
                           std::int64_t scale[2]) const {
  for (std::int64_t c = 0; c < 2; ++c) {
    const std::int64_t o = c ^ 1;
    const std::int64_t king = board.piece_list[o][0];
    const std::int64_t s = p.lone_file_square[c];
    if ((m.side_flags[c] & MAT_PAWNS_ONLY_FLAG) != 0 && s != 0 && ((s & 15) == 4 || (s & 15) == 11)) {
      // Unlike the rank in s this is a real board square: for a Black pawn on the h-file it is 11
      // + 4 * 16 = 75, h1.
      const std::int64_t promote = (s & 15) + (c == 0 ? 11 : 4) * 16;
      if (DISTANCE(king, promote) <= 1 && !bishop_can_attack(board, promote, c)) scale[c] = 0;
    }
    // The stored square carries the pawn's relative rank already.
    if ((m.side_flags[c] & MAT_BISHOP_PAWNS_FLAG) != 0 && s != 0) {
      // The defending king stands on the pawns' file ahead of them, on a colour no enemy bishop
      // can attack, so it is hard to dislodge.
      if ((king & 15) == (s & 15) && (s >> 4) < PAWN_RANK(king, c) && !bishop_can_attack(board, king, c)) {
        scale[c] = 1;
      }
    }
    if ((m.side_flags[c] & MAT_KNIGHT_PAWN_FLAG) != 0) {
      const std::int64_t q = board.pawn_list[c][0];
      // Ranks here run from 4 to 11, so 9 is the pawn's sixth rank; a pawn further on is not
      // covered.
      if ((king & 15) == (q & 15) && PAWN_RANK(q, c) < PAWN_RANK(king, c) && PAWN_RANK(q, c) <= 9) {
        scale[c] = 1;
      }
    }
  }

  std::int64_t list[8];
  bool draw = false;
  const std::int64_t turn = board.turn;
  switch (m.recognizer) {
    case MAT_KPKQ:
      draw_init_list(list, board, 0);
      draw = draw_kpkq(list, turn);
      break;
    case MAT_KQKP:
      draw_init_list(list, board, 1);
      // The pawn is Black's, so turn is flipped to keep 0 for the pawn side; the tests that take
      // no turn need no such step.
      draw = draw_kpkq(list, turn ^ 1);
      break;
    case MAT_KPKR:
      draw_init_list(list, board, 0);
      draw = draw_kpkr(list, turn);
      break;
    case MAT_KRKP:
      draw_init_list(list, board, 1);
      draw = draw_kpkr(list, turn ^ 1);
      break;
    case MAT_KPKB:
      draw_init_list(list, board, 0);
      draw = draw_kpkb(list);
      break;
    case MAT_KBKP:
      draw_init_list(list, board, 1);
      draw = draw_kpkb(list);
      break;
    case MAT_KPKN:
      draw_init_list(list, board, 0);
      draw = draw_kpkn(list);
      break;
    case MAT_KNKP:
      draw_init_list(list, board, 1);
      draw = draw_kpkn(list);
      break;
    case MAT_KNPK:
      draw_init_list(list, board, 0);
      draw = draw_knpk(list);
      break;
    case MAT_KKNP:
      draw_init_list(list, board, 1);
      draw = draw_knpk(list);
      break;
    case MAT_KRPKR:
      draw_init_list(list, board, 0);
      draw = draw_krpkr(list);
      break;
    case MAT_KRKRP:
      draw_init_list(list, board, 1);
      draw = draw_krpkr(list);
      break;
    case MAT_KBPKB:
      draw_init_list(list, board, 0);
      draw = draw_kbpkb(list);
      break;
    case MAT_KBKBP:
      draw_init_list(list, board, 1);
      draw = draw_kbpkb(list);
      break;
    default:
      break;
  }
  if (draw) {
    scale[0] = 1;
    scale[1] = 1;
  }
}

// Pawn on the seventh against a queen: drawn if the queen's king is further than d from the
// promotion square. With pawn a7 and king b8, a distance of 4 is enough when the pawn side moves
// (d is 3), but not when the queen moves (d is 4). Pawns on the b- and d-files are never drawn
// here.
bool TarvoChess::draw_kpkq(const std::int64_t list[], std::int64_t turn) const {
  const std::int64_t wk = list[0], wp = list[1], bk = list[2], bq = list[3];
  const bool pawn_to_move = turn == 0;
  std::int64_t d = 0;
  if (wp == A7) {
    if (wk == B7 || wk == B8) {
      d = pawn_to_move ? 3 : 4;
    } else if ((wk == C7 || wk == C8) && bq == A8) {
      return false;
    } else if (wk == A8 || wk == C7 || wk == C8) {
      if (!pawn_to_move && file_of(bq) != 1) return false;
      d = 4;
    } else {
      return false;
    }
    return DISTANCE(bk, A8) > d;
  }
  if (wp == C7) {
    // True when the step from queen to pawn equals the step from pawn to king: queen b6, pawn c7
    // and king d8 give 17 twice. A pinned pawn cannot advance, so the distance demanded grows by
    // one.
    const bool pinned = delta_inc_line[wp - bq + 119] == wk - wp;
    d = 4;
    if (wk == C8) {
      d = pawn_to_move ? 4 : 5;
    } else if (wk == B7 || wk == B8) {
      d = 3;
      if (pinned) d++;
      if (pawn_to_move) d--;
    } else if (wk == D7 || wk == D8) {
      if (pinned) d++;
      if (pawn_to_move) d--;
    } else if ((wk == A7 || wk == A8) && bq != C8) {
      if (!pawn_to_move && file_of(bq) != 1) return false;
      d = 3;
    } else if ((wk == E7 || wk == E8) && bq != C8) {
      if (!pawn_to_move && file_of(bq) != 3) return false;
      d = 4;
    } else {
      return false;
    }
    return DISTANCE(bk, C8) > d;
  }
  return false;
}

bool TarvoChess::draw_kpkr(const std::int64_t list[], std::int64_t turn) const {
  const std::int64_t wk = list[0], wp = list[1], bk = list[2], br = list[3];
  const std::int64_t king_pawn = DISTANCE(wk, wp);
  // King and pawn two files apart still pass, but with the rook to move only if it already stands
  // on the file between them.
  if (king_pawn == 2 && std::abs(rank_of(wk) - rank_of(wp)) <= 1) {
    if (turn != 0 && file_of(br) != (file_of(wk) + file_of(wp)) / 2) return false;
  } else if (king_pawn != 1) {
    return false;
  }
  const std::int64_t promote = promotion_square(wp);
  // Counts the moves king and pawn need and compares them with the defending king's distance. Pawn
  // c6, king b6, rook h1, pawn side to move: 2 + 2, less 1 for the rook's place and 1 for the
  // move, is 2. A defender on g7 is 4 away, so it is a draw; on e7 it is 2 away, so it is not.
  std::int64_t d = DISTANCE(wk, promote) + DISTANCE(wp, promote);
  if (wk == promote) d++;
  // The king blocks its own pawn and must spend a move stepping aside; ahead of an a-pawn this is
  // not accepted as a draw.
  if (wk == wp + 16) {
    if (file_of(wp) == 0) return false;
    d++;
  }
  if (file_of(br) != file_of(wp) && rank_of(br) != 8) d--;
  if (turn == 0) d--;
  return d < DISTANCE(bk, promote);
}

// True if the bishop stands on, or attacks, a square the pawn still has to cross, the promotion
// square included.
bool TarvoChess::bishop_stops_pawn(std::int64_t wp, std::int64_t bk, std::int64_t bb) const {
  const std::int64_t promote = promotion_square(wp);
  for (std::int64_t t = wp + 16; t <= promote; t += 16) {
    if (bb == t) return true;
    if ((delta_mask[t - bb + 119] & 32) == 0) continue;
    const std::int64_t inc = delta_inc_all[t - bb + 119];
    // Walks the diagonal from the bishop; only its own king is treated as a blocker. The mask test
    // above ensures the walk meets t.
    std::int64_t s = bb + inc;
    while (s != t && s != bk) s += inc;
    if (s == t) return true;
  }
  return false;
}

bool TarvoChess::draw_kpkb(const std::int64_t list[]) const { return bishop_stops_pawn(list[1], list[2], list[3]); }

bool TarvoChess::draw_kbpkb(const std::int64_t list[]) const {
  const std::int64_t wb = list[1], wp = list[2], bk = list[3], bb = list[4];
  // A bishop of the same colour could contest the blocking square, so only opposite bishops count.
  if (SQUARE_COLOUR(wb) == SQUARE_COLOUR(bb)) return false;
  return bishop_stops_pawn(wp, bk, bb);
}

bool TarvoChess::draw_kpkn(const std::int64_t list[]) const {
  const std::int64_t wp = list[1], bn = list[3];
  const bool rook_pawn = file_of(wp) == 0 || file_of(wp) == 7;
  // For a rook pawn, control of the promotion square alone is not enough. With the pawn on a7 the
  // loop is empty and the result is false.
  const std::int64_t last = promotion_square(wp) - (rook_pawn ? 16 : 0);
  for (std::int64_t t = wp + 16; t <= last; t += 16) {
    if (bn == t || (delta_mask[t - bn + 119] & 16) != 0) return true;
  }
  return false;
}

// Only a pawn already on a7 counts, with the defending king on a8 or next to it.
bool TarvoChess::draw_knpk(const std::int64_t list[]) const { return list[2] == A7 && DISTANCE(list[3], A8) <= 1; }

bool TarvoChess::draw_krpkr(const std::int64_t list[]) const {
  const std::int64_t wk = list[0], wr = list[1], wp = list[2], bk = list[3], br = list[4];
  const std::int64_t promote = promotion_square(wp);
  // The pawn is on files a to d, so a rook to its right has the longer side of the board to check
  // from.
  if (bk == promote) return file_of(br) > file_of(wp);
  if (file_of(bk) == file_of(wp) && rank_of(bk) > rank_of(wp)) return true;
  // The pawn side's rook blocks its own pawn on a promotion square while the other rook watches
  // from behind. The draw needs the pawn's king still away: two steps if the rook behind is on
  // rank 3 or lower, otherwise three.
  if (wr == promote && rank_of(wp) == 7 && (bk == G7 || bk == H7) && file_of(br) == file_of(wp)) {
    return DISTANCE(wk, wp) >= (rank_of(br) <= 3 ? 2 : 3);
  }
  return false;
}

}  // namespace tarvo
