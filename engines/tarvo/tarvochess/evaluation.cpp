#include <algorithm>

#include "tarvo_chess.h"

namespace tarvo {

namespace {

constexpr std::int64_t kEvalLimit = 29744;

// File 0..7 and rank 1..8 to a board square.
constexpr std::int64_t sq_at(std::int64_t file, std::int64_t rank) { return SQUARE_MAKE(file + 4, rank + 3); }
// The square at a relative rank16 on a file16, seen from a colour.
constexpr std::int64_t relative_square(std::int64_t file, std::int64_t rank, std::int64_t colour) {
  return (colour == 0 ? rank : 15 - rank) * 16 + file;
}

constexpr std::int64_t king_attack_weight[16] = {0,   0,   128, 192, 224, 240, 248, 252,
                                                 254, 255, 256, 256, 256, 256, 256, 256};

constexpr std::int64_t kKnightIncs[8] = {-33, -31, -18, -14, 14, 18, 31, 33};
constexpr std::int64_t kBishopIncs[4] = {-17, -15, 15, 17};
constexpr std::int64_t kRookIncs[4] = {-16, -1, 1, 16};
constexpr std::int64_t kQueenIncs[8] = {-17, -16, -15, -1, 1, 15, 16, 17};

// Records each colour's share of a term for display.
void record(eval_term_t* term, const std::int64_t op[2], const std::int64_t eg[2], std::int64_t weight) {
  if (term == nullptr) return;
  for (int c = 0; c < 2; ++c) {
    term->opening[c] = op[c] * weight / 256;
    term->endgame[c] = eg[c] * weight / 256;
  }
}

}  // namespace

void TarvoChess::eval_init() {
  piece_activity_weight = (option_get_int("Piece Activity") * 256 + 50) / 100;
  king_safety_weight = (option_get_int("King Safety") * 256 + 50) / 100;
  passed_pawn_weight = (option_get_int("Passed Pawns") * 256 + 50) / 100;
  for (auto& units : mob_unit) std::fill(std::begin(units), std::end(units), 0);
  std::fill(std::begin(king_attack_unit), std::end(king_attack_unit), 0);
  static constexpr std::int64_t kMen[2][6] = {{5, 17, 33, 65, 97, 129}, {10, 18, 34, 66, 98, 130}};
  for (std::int64_t c = 0; c < 2; ++c) {
    mob_unit[c][0] = 1;
    for (std::int64_t piece : kMen[c ^ 1]) mob_unit[c][piece] = 1;
  }
  for (std::int64_t piece : {17, 18, 33, 34}) king_attack_unit[piece] = 1;
  for (std::int64_t piece : {65, 66}) king_attack_unit[piece] = 2;
  for (std::int64_t piece : {97, 98}) king_attack_unit[piece] = 4;
}

std::int64_t TarvoChess::eval_random() {
  if (!eval_noise) return 5;
  return rnd.Next(10);
}

std::int64_t TarvoChess::evalpos(const board_t& board) { return evaluate(board, nullptr); }

std::int64_t TarvoChess::evalpos_terms(const board_t& board, eval_terms_t& terms) {
  terms = eval_terms_t{};
  return evaluate(board, &terms);
}

std::int64_t TarvoChess::evaluate(const board_t& board, eval_terms_t* terms) {
  material_info_t m;
  material_get_info(m, board);
  opening_t op{m.opening};
  endgame_t eg{m.endgame};
  std::int64_t scale[2] = {m.draw_scale[0], m.draw_scale[1]};

  op.value += board.opening;
  eg.value += board.endgame;

  pawn_info_t p;
  pawn_get_info(p, board);
  op.value += p.opening;
  eg.value += p.endgame;

  eval_draw(board, m, p, scale);
  for (std::int64_t c = 0; c < 2; ++c) scale[c] = std::min(scale[c], m.draw_scale[c]);
  if (terms != nullptr) {
    eval_material_sides(board, terms->material, terms->piece_square);
    pawn_info_t fresh;
    pawn_comp_info(fresh, board, &terms->pawns);
    terms->phase = m.phase;
    terms->scale[0] = scale[0];
    terms->scale[1] = scale[1];
  }
  if (scale[0] == 0 && scale[1] == 0) return 0;

  eval_piece(board, m, p, op, eg, terms != nullptr ? &terms->mobility : nullptr);
  eval_king(board, m, op, eg, terms != nullptr ? &terms->king_safety : nullptr);
  eval_passer(board, p, op, eg, terms != nullptr ? &terms->passed_pawns : nullptr);
  eval_pattern(board, op, eg, terms != nullptr ? &terms->patterns : nullptr);

  if ((m.flags & DRAW_BISHOP_FLAG) != 0 &&
      SQUARE_COLOUR(board.piece_list[0][1]) != SQUARE_COLOUR(board.piece_list[1][1])) {
    for (std::int64_t& s : scale) {
      if (s == 16) s = 8;
    }
  }
  if (terms != nullptr) {
    terms->scale[0] = scale[0];
    terms->scale[1] = scale[1];
  }

  std::int64_t v = (op.value * (256 - m.phase) + eg.value * m.phase) / 256;
  if (v > 0) {
    v = v * scale[0] / 16;
  } else if (v < 0) {
    v = v * scale[1] / 16;
  }
  v = std::clamp(v, -kEvalLimit, kEvalLimit);
  if (terms != nullptr) terms->total = v;
  if (board.turn != 0) v = -v;
  return v + 5 - eval_random();
}

std::int64_t TarvoChess::line_mobility(const board_t& board, std::int64_t from, std::int64_t inc,
                                       std::int64_t colour) const {
  std::int64_t mob = 0;
  std::int64_t sq = from + inc;
  for (; board.square[sq] == 0; sq += inc) mob++;
  return mob + mob_unit[colour][board.square[sq]];
}

void TarvoChess::eval_piece(const board_t& board, const material_info_t& m, const pawn_info_t& p,
                            opening_t& opening, endgame_t& endgame, eval_term_t* term) const {
  std::int64_t op[2] = {0, 0};
  std::int64_t eg[2] = {0, 0};
  for (std::int64_t c = 0; c < 2; ++c) {
    const std::int64_t o = c ^ 1;
    const std::int64_t opp_king = board.piece_list[o][0];
    for (std::int64_t i = 1; board.piece_list[c][i] != 0; ++i) {
      const std::int64_t from = board.piece_list[c][i];
      const std::int64_t piece = board.square[from];
      const std::int64_t kind = piece & 112;  // knight 16, bishop 32, rook 64, queen 96
      std::int64_t mob = 0;
      if (kind == 16) {
        for (std::int64_t inc : kKnightIncs) mob += mob_unit[c][board.square[from + inc]];
        op[c] += (mob - 4) * 4;
        eg[c] += (mob - 4) * 4;
      } else if (kind == 32) {
        for (std::int64_t inc : kBishopIncs) mob += line_mobility(board, from, inc, c);
        op[c] += (mob - 6) * 5;
        eg[c] += (mob - 6) * 5;
      } else if (kind == 64) {
        for (std::int64_t inc : kRookIncs) mob += line_mobility(board, from, inc, c);
        op[c] += (mob - 7) * 2 - 10;
        eg[c] += (mob - 7) * 4 - 10;
        const std::int64_t file = from & 15;
        if (board.pawn_file[c][file] == 0) {
          op[c] += 10;
          eg[c] += 10;
          if (board.pawn_file[o][file] == 0) {
            op[c] += 10;
            eg[c] += 10;
          }
          if ((m.side_flags[o] & MAT_KING_SAFETY_FLAG) != 0) {
            const std::int64_t king_file = opp_king & 15;
            if (file == king_file) {
              op[c] += 20;
            } else if (file == king_file - 1 || file == king_file + 1) {
              op[c] += 10;
            }
          }
        }
        if (PAWN_RANK(from, c) == 10 &&
            ((p.flags[o] & PAWN_SECOND_RANK_FLAG) != 0 || PAWN_RANK(opp_king, c) == 11)) {
          op[c] += 20;
          eg[c] += 40;
        }
      } else if (kind == 96) {
        for (std::int64_t inc : kQueenIncs) mob += line_mobility(board, from, inc, c);
        op[c] += mob - 13;
        eg[c] += (mob - 13) * 2;
        if (PAWN_RANK(from, c) == 10 &&
            ((p.flags[o] & PAWN_SECOND_RANK_FLAG) != 0 || PAWN_RANK(opp_king, c) == 11)) {
          op[c] += 10;
          eg[c] += 20;
        }
      }
    }
  }
  opening.value += (op[0] - op[1]) * piece_activity_weight / 256;
  endgame.value += (eg[0] - eg[1]) * piece_activity_weight / 256;
  record(term, op, eg, piece_activity_weight);
}

bool TarvoChess::piece_attack_king(const board_t& board, std::int64_t piece, std::int64_t from,
                                   std::int64_t king) const {
  const std::int64_t code = piece_code[piece];
  if (code < 0) return false;
  const auto& incs = king_attack_incs[code][king - from + 119];
  for (std::int64_t i = 0; i < 4 && incs[i] != 0; ++i) {
    const std::int64_t target = from + incs[i];
    if (code == 0) {
      if (SQUARE_IS_OK(target)) return true;
      continue;
    }
    // The walk stops at the first man or at the margin.
    const std::int64_t inc = delta_inc_line[incs[i] + 119];
    for (std::int64_t sq = from + inc;; sq += inc) {
      if (sq == target) return true;
      if (board.square[sq] != 0) break;
    }
  }
  return false;
}

std::int64_t TarvoChess::shelter_file(const board_t& board, std::int64_t file, std::int64_t rank,
                                      std::int64_t colour) const {
  const std::int64_t d = bit_first[board.pawn_file[colour][file] & bit_ge[rank]];
  return 36 - (11 - d) * (11 - d);
}

std::int64_t TarvoChess::storm_file(const board_t& board, std::int64_t file, std::int64_t colour) const {
  switch (bit_last[board.pawn_file[colour ^ 1][file]]) {
    case 7:
      return 10;
    case 8:
      return 30;
    case 9:
      return 60;
    default:
      return 0;
  }
}

std::int64_t TarvoChess::shelter_square(const board_t& board, std::int64_t square, std::int64_t colour) const {
  const std::int64_t r = PAWN_RANK(square, colour);
  const std::int64_t f = square & 15;
  std::int64_t s = 2 * shelter_file(board, f, r, colour);
  if (f != 4) s += shelter_file(board, f - 1, r, colour);
  if (f != 11) s += shelter_file(board, f + 1, r, colour);
  if (s == 0) s = 11;
  s += storm_file(board, f, colour);
  if (f != 4) s += storm_file(board, f - 1, colour);
  if (f != 11) s += storm_file(board, f + 1, colour);
  return s;
}

void TarvoChess::eval_king(const board_t& board, const material_info_t& m, opening_t& opening,
                           endgame_t& /*endgame*/, eval_term_t* term) const {
  std::int64_t op[2] = {0, 0};
  static constexpr std::int64_t kKingSide[2] = {1, 4}, kQueenSide[2] = {2, 8};
  static constexpr std::int64_t kG1[2] = {G1, G8}, kB1[2] = {B1, B8};
  for (std::int64_t c = 0; c < 2; ++c) {
    if ((m.side_flags[c] & MAT_KING_SAFETY_FLAG) == 0) continue;
    const std::int64_t o = c ^ 1;
    const std::int64_t king = board.piece_list[c][0];
    std::int64_t count = 0, total = 0;
    for (std::int64_t i = 1; board.piece_list[o][i] != 0; ++i) {
      const std::int64_t from = board.piece_list[o][i];
      const std::int64_t piece = board.square[from];
      if (piece_attack_king(board, piece, from, king)) {
        count++;
        total += king_attack_unit[piece];
      }
    }
    op[c] -= total * 20 * king_attack_weight[std::min<std::int64_t>(count, 15)] / 256;

    const std::int64_t a = shelter_square(board, king, c);
    std::int64_t b = a;
    if ((board.castle_flags & kKingSide[c]) != 0) b = std::min(b, shelter_square(board, kG1[c], c));
    if ((board.castle_flags & kQueenSide[c]) != 0) b = std::min(b, shelter_square(board, kB1[c], c));
    op[c] -= ((a + b) / 2) * 256 / 256;
  }
  opening.value += (op[0] - op[1]) * king_safety_weight / 256;
  const std::int64_t no_endgame[2] = {0, 0};
  record(term, op, no_endgame, king_safety_weight);
}

bool TarvoChess::unstoppable_passer(const board_t& board, std::int64_t pawn, std::int64_t colour) const {
  const std::int64_t o = colour ^ 1;
  const std::int64_t inc = colour == 0 ? 16 : -16;
  for (std::int64_t sq = pawn + inc; SQUARE_IS_OK(sq); sq += inc) {
    const std::int64_t piece = board.square[sq];
    if (piece != 0 && (piece & (colour + 1)) != 0) return false;
  }
  std::int64_t from = pawn;
  if (PAWN_RANK(pawn, colour) == 5) from += inc;
  const std::int64_t promote = relative_square(pawn & 15, 11, colour);
  std::int64_t d = DISTANCE(from, promote);
  if (board.turn == o) d++;
  return d < DISTANCE(board.piece_list[o][0], promote);
}

bool TarvoChess::king_passer(const board_t& board, std::int64_t pawn, std::int64_t colour) const {
  const std::int64_t king = board.piece_list[colour][0];
  const std::int64_t promote = relative_square(pawn & 15, 11, colour);
  const std::int64_t file = pawn & 15;
  return DISTANCE(king, promote) <= 1 && DISTANCE(king, pawn) <= 1 &&
         !((king & 15) == file && (file == 4 || file == 11));
}

void TarvoChess::eval_passer(const board_t& board, const pawn_info_t& p, opening_t& opening,
                             endgame_t& endgame, eval_term_t* term) const {
  std::int64_t op[2] = {0, 0};
  std::int64_t eg[2] = {0, 0};
  for (std::int64_t c = 0; c < 2; ++c) {
    const std::int64_t o = c ^ 1;
    for (std::int64_t files = p.passed_files[c]; files != 0; files &= files - 1) {
      std::int64_t bit = 0;
      while (((files >> bit) & 1) == 0) ++bit;
      const std::int64_t file = bit + 4;
      const std::int64_t rank = bit_last[board.pawn_file[c][file]];
      const std::int64_t sq = relative_square(file, rank, c);
      const std::int64_t b = passer_bonus[rank];
      op[c] += 10 + (60 * b + 128) / 256;
      eg[c] += 20;
      const std::int64_t front = sq + (c == 0 ? 16 : -16);
      std::int64_t delta;
      if (board.piece_count[o] == 1 && (unstoppable_passer(board, sq, c) || king_passer(board, sq, c))) {
        delta = 920;
      } else if (board.square[front] != 0 || see_move(MOVE_MAKE(sq, front), board) < 0) {
        delta = 120;
      } else {
        delta = 180;
      }
      delta += 20 * DISTANCE(board.piece_list[o][0], front) -
               5 * DISTANCE(board.piece_list[c][0], front);
      if (delta > 0) eg[c] += (delta * b + 128) / 256;
    }
  }
  opening.value += (op[0] - op[1]) * passed_pawn_weight / 256;
  endgame.value += (eg[0] - eg[1]) * passed_pawn_weight / 256;
  record(term, op, eg, passed_pawn_weight);
}

void TarvoChess::eval_pattern(const board_t& board, opening_t& opening, endgame_t& endgame,
                              eval_term_t* term) const {
  auto at = [&board](std::int64_t file, std::int64_t rank) { return board.square[sq_at(file, rank)]; };
  enum { a, b, c, d, e, f, g, h };
  // Penalties per colour, each from its own side's view.
  std::int64_t op[2] = {0, 0};
  std::int64_t eg[2] = {0, 0};
  auto both = [&op, &eg](std::int64_t colour, std::int64_t v) {
    op[colour] -= v;
    eg[colour] -= v;
  };
  // A bishop shut in behind an enemy pawn chain.
  if ((at(a, 7) == WB && at(b, 6) == BP) || (at(b, 8) == WB && at(c, 7) == BP)) both(White, 100);
  if ((at(h, 7) == WB && at(g, 6) == BP) || (at(g, 8) == WB && at(f, 7) == BP)) both(White, 100);
  if ((at(a, 2) == BB && at(b, 3) == WP) || (at(b, 1) == BB && at(c, 2) == WP)) both(Black, 100);
  if ((at(h, 2) == BB && at(g, 3) == WP) || (at(g, 1) == BB && at(f, 2) == WP)) both(Black, 100);
  if (at(a, 6) == WB && at(b, 5) == BP) both(White, 50);
  if (at(h, 6) == WB && at(g, 5) == BP) both(White, 50);
  if (at(a, 3) == BB && at(b, 4) == WP) both(Black, 50);
  if (at(h, 3) == BB && at(g, 4) == WP) both(Black, 50);
  // A centre pawn held back by a blocker shuts in its bishop.
  if (at(d, 2) == WP && at(d, 3) != 0 && at(c, 1) == WB) op[White] -= 50;
  if (at(e, 2) == WP && at(e, 3) != 0 && at(f, 1) == WB) op[White] -= 50;
  if (at(d, 7) == BP && at(d, 6) != 0 && at(c, 8) == BB) op[Black] -= 50;
  if (at(e, 7) == BP && at(e, 6) != 0 && at(f, 8) == BB) op[Black] -= 50;
  // A king stepped aside without castling shuts in its rook.
  if ((at(c, 1) == WK || at(b, 1) == WK) && (at(a, 1) == WR || at(a, 2) == WR || at(b, 1) == WR)) op[White] -= 50;
  if ((at(f, 1) == WK || at(g, 1) == WK) && (at(h, 1) == WR || at(h, 2) == WR || at(g, 1) == WR)) op[White] -= 50;
  if ((at(c, 8) == BK || at(b, 8) == BK) && (at(a, 8) == BR || at(a, 7) == BR || at(b, 8) == BR)) op[Black] -= 50;
  if ((at(f, 8) == BK || at(g, 8) == BK) && (at(h, 8) == BR || at(h, 7) == BR || at(g, 8) == BR)) op[Black] -= 50;
  opening.value += op[White] - op[Black];
  endgame.value += eg[White] - eg[Black];
  record(term, op, eg, 256);
}

void TarvoChess::eval_material_sides(const board_t& board, eval_term_t& material, eval_term_t& piece_square) const {
  const auto& k = board.kind_count;
  for (std::int64_t c = 0; c < 2; ++c) {
    const std::int64_t minors = k[2 + c] + k[4 + c];
    std::int64_t op = 80 * k[c] + 325 * minors + 500 * k[6 + c] + 1000 * k[8 + c];
    std::int64_t eg = 90 * k[c] + 325 * minors + 500 * k[6 + c] + 1000 * k[8 + c];
    if (k[4 + c] >= 2) {
      op += 50;
      eg += 50;
    }
    material.opening[c] = op * material_weight / 256;
    material.endgame[c] = eg * material_weight / 256;
    // Black's table entries are negated, so its own share is the negation.
    const std::int64_t sign = c == 0 ? 1 : -1;
    std::int64_t pst_op = 0, pst_eg = 0;
    auto add = [&](std::int64_t sq) {
      const std::int64_t p12 = piece_to_12[board.square[sq]];
      pst_op += sign * Pget(p12, square_to_64[sq], 0);
      pst_eg += sign * Pget(p12, square_to_64[sq], 1);
    };
    for (std::int64_t i = 0; board.piece_list[c][i] != 0; ++i) add(board.piece_list[c][i]);
    for (std::int64_t i = 0; board.pawn_list[c][i] != 0; ++i) add(board.pawn_list[c][i]);
    piece_square.opening[c] = pst_op;
    piece_square.endgame[c] = pst_eg;
  }
}

}  // namespace tarvo
