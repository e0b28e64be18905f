/*
 * Computes the static score of a position from two running sums, one for the opening and one for
 * the endgame, which evaluate blends by phase, scales towards a draw and turns to the side to
 * move. Material, square and pawn figures go in first; piece activity, king safety, passed pawns
 * and fixed patterns then add their White-minus-Black differences. An optional record receives
 * each term per colour, and a null pointer skips it without changing the score. eval_init has to
 * run beforehand, because the activity, king and passer terms read the weights and tables it
 * fills.
 */
#include <algorithm>

#include "tarvo_chess.h"

namespace tarvo {

namespace {

// File 0..7 and rank 1..8 to a board square.
constexpr i64 sq_at(i64 file, i64 rank) { return SQUARE_MAKE(FileA + file, Rank1 - 1 + rank); }
// The square at a relative rank16 on a file16, seen from a colour.
constexpr i64 relative_square(i64 file, i64 rank, i64 colour) {
  // Ranks run from 4 to 11, so 15 - rank mirrors them: relative rank 10 is board rank 10 for White
  // and 5 for Black.
  return SQUARE_MAKE(file, COLOUR_IS_WHITE(colour) ? rank : 15 - rank);
}
// The relative rank16 of a pawn about to promote, and of promotion.
constexpr i64 SeventhRank = 10, EighthRank = 11;

// The steps of each piece, in the order of its move lists.
constexpr i64 kKnightIncs[8] = {-33, -31, -18, -14, 14, 18, 31, 33};
// One file is a step of 1 and one rank a step of 16, so the diagonals are 15 and 17.
constexpr i64 kBishopIncs[4] = {-17, -15, 15, 17};
constexpr i64 kRookIncs[4] = {-16, -1, 1, 16};
constexpr i64 kQueenIncs[8] = {-17, -16, -15, -1, 1, 15, 16, 17};

// Indexed by the number of attackers, in 256ths. The first two entries are 0, so a lone attacker
// costs the king nothing.
constexpr i64 king_attack_weight[16] = {0, 0, 128, 192, 224, 240, 248, 252, 254, 255, 256, 256, 256, 256, 256, 256};

// Records each colour's share of a term for display.
void record(eval_term_t* term, const i64 op[2], const i64 eg[2], i64 weight) {
  if (term == nullptr) return;
  for (i64 c = White; c <= Black; ++c) {
    // Each side is divided on its own, while the score divides the difference, so a displayed
    // total can be off by one. Shares of 2 and 1 at weight 128 show as 1 and 0, yet add 128 / 256
    // = 0 to the score.
    term->opening[c] = op[c] * weight / 256;
    term->endgame[c] = eg[c] * weight / 256;
  }
}

}  // namespace

void TarvoChess::eval_init() {
  // Turns a percentage into 256ths, rounded to nearest: 100 gives 25650 / 100 = 256 and 33 gives
  // 8498 / 100 = 84.
  piece_activity_weight = (option_get_int("Piece Activity") * 256 + 50) / 100;
  king_safety_weight = (option_get_int("King Safety") * 256 + 50) / 100;
  passed_pawn_weight = (option_get_int("Passed Pawns") * 256 + 50) / 100;
  for (auto& units : mob_unit) units.fill(0);
  king_attack_unit.fill(0);
  // An empty square or an enemy man counts; an own man and the edge do not.
  for (i64 c = White; c <= Black; ++c) {
    mob_unit[c][Empty] = 1;
    // The colours alternate in piece_from_12, so starting at the opponent's index and stepping by
    // 2 visits its six kinds, the king included.
    for (i64 i = COLOUR_OPP(c); i < 12; i += 2) mob_unit[c][piece_from_12[i]] = 1;
  }
  // Pieces not named here keep 0 units, so they would add nothing to the attack total even if they
  // were counted.
  for (i64 piece : {WN, BN, WB, BB}) king_attack_unit[piece] = 1;
  for (i64 piece : {WR, BR}) king_attack_unit[piece] = 2;
  for (i64 piece : {WQ, BQ}) king_attack_unit[piece] = 4;
}

i64 TarvoChess::eval_random() {
  // The fixed 5 cancels the 5 that evaluate adds, so the score is exact without noise, and rnd is
  // not advanced.
  if (!eval_noise) return 5;
  return rnd.Next(10);
}

i64 TarvoChess::evalpos(const board_t& board) { return evaluate(board, nullptr); }

i64 TarvoChess::evalpos_terms(const board_t& board, eval_terms_t& terms) {
  // Clearing first matters because evaluate can return before the later terms are written; these
  // then read as 0 instead of keeping figures from an earlier call.
  terms = eval_terms_t{};
  return evaluate(board, &terms);
}

i64 TarvoChess::evaluate(const board_t& board, eval_terms_t* terms) {
  material_info_t m;
  material_get_info(m, board);
  opening_t op{m.opening};
  endgame_t eg{m.endgame};
  i64 scale[2] = {m.draw_scale[White], m.draw_scale[Black]};

  op.value += board.opening;
  eg.value += board.endgame;

  pawn_info_t p;
  pawn_get_info(p, board);
  op.value += p.opening;
  eg.value += p.endgame;

  eval_draw(board, m, p, scale);
  // Whatever eval_draw leaves in scale, the material limit still caps it, so that step can lower a
  // side's factor but not lift it above draw_scale.
  for (i64 c = White; c <= Black; ++c) scale[c] = std::min(scale[c], m.draw_scale[c]);
  if (terms != nullptr) {
    eval_material_sides(board, terms->material, terms->piece_square);
    // pawn_get_info takes no record to fill, so the split by colour is worked out again here into
    // a throwaway pawn_info_t.
    pawn_info_t fresh;
    pawn_comp_info(fresh, board, &terms->pawns);
    terms->phase = m.phase;
    terms->scale[White] = scale[White];
    terms->scale[Black] = scale[Black];
  }
  // Both factors must be 0 for the early exit; with a single 0 the other side can still have a
  // score.
  if (scale[White] == 0 && scale[Black] == 0) return ValueDraw;

  eval_piece(board, m, p, op, eg, terms != nullptr ? &terms->mobility : nullptr);
  eval_king(board, m, op, eg, terms != nullptr ? &terms->king_safety : nullptr);
  eval_passer(board, p, op, eg, terms != nullptr ? &terms->passed_pawns : nullptr);
  eval_pattern(board, op, eg, terms != nullptr ? &terms->patterns : nullptr);

  // Each side's only bishop, after its king in the list.
  if (FLAG_IS(m.flags, DRAW_BISHOP_FLAG) &&
      SQUARE_COLOUR(board.piece_list[White][1]) != SQUARE_COLOUR(board.piece_list[Black][1])) {
    for (i64& s : scale) {
      // Only a full 16 is halved. A factor that was already lowered is left alone, so the two
      // reductions do not pile up.
      if (s == 16) s = 8;
    }
  }
  if (terms != nullptr) {
    terms->scale[White] = scale[White];
    terms->scale[Black] = scale[Black];
  }

  // Phase 0 takes the opening sum alone and 256 the endgame sum alone. With sums of 100 and 20 at
  // phase 64 the result is (100 * 192 + 20 * 64) / 256 = 80.
  i64 v = (op.value * (256 - m.phase) + eg.value * m.phase) / 256;
  if (v > 0) {
    // The factor is that of the side ahead: +90 with scale[White] at 8 becomes 45, whatever
    // Black's factor is.
    v = v * scale[White] / 16;
  } else if (v < 0) {
    v = v * scale[Black] / 16;
  }
  v = std::clamp(v, -ValueEvalInf, ValueEvalInf);
  if (terms != nullptr) terms->total = v;
  if (!COLOUR_IS_WHITE(board.turn)) v = -v;
  return v + 5 - eval_random();
}

// Counts the empty squares along one ray, then adds the table value of whatever ends it: three
// empty squares and an enemy pawn give 4, the same squares and an own pawn give 3. The loop has no
// bounds test, so it depends on the margin around the board holding something other than Empty.
i64 TarvoChess::line_mobility(const board_t& board, i64 from, i64 inc, i64 colour) const {
  i64 mob = 0;
  i64 sq = from + inc;
  for (; board.square[sq] == Empty; sq += inc) mob++;
  return mob + mob_unit[colour][board.square[sq]];
}

void TarvoChess::eval_piece(const board_t& board, const material_info_t& m, const pawn_info_t& p, opening_t& opening,
                            endgame_t& endgame, eval_term_t* term) const {
  i64 op[2] = {0, 0};
  i64 eg[2] = {0, 0};
  for (i64 c = White; c <= Black; ++c) {
    const i64 o = COLOUR_OPP(c);
    const i64 opp_king = KING_POS(board, o);
    // A rook or queen on its seventh rank counts with enemy pawns on their
    // second rank or the enemy king on its eighth.
    const bool seventh_matters = FLAG_IS(p.flags[o], PAWN_SECOND_RANK_FLAG) || PAWN_RANK(opp_king, c) == EighthRank;
    // Slot 0 is the king, which has no mobility term, so the walk starts at 1 and runs to the zero
    // that ends the list.
    for (i64 i = 1; board.piece_list[c][i] != 0; ++i) {
      const i64 from = board.piece_list[c][i];
      const i64 piece = board.square[from];
      const i64 kind = piece & (KnightFlag | QueenFlags);
      i64 mob = 0;
      if (kind == KnightFlag) {
        for (i64 inc : kKnightIncs) mob += mob_unit[c][board.square[from + inc]];
        // Mobility is measured against a norm, so a cramped piece loses points: a knight with 6
        // squares gets 8, one with none gets -16.
        op[c] += (mob - 4) * 4;
        eg[c] += (mob - 4) * 4;
      } else if (kind == BishopFlag) {
        for (i64 inc : kBishopIncs) mob += line_mobility(board, from, inc, c);
        op[c] += (mob - 6) * 5;
        eg[c] += (mob - 6) * 5;
      } else if (kind == RookFlag) {
        for (i64 inc : kRookIncs) mob += line_mobility(board, from, inc, c);
        // The flat 10 is won back on a file without own pawns. At the norm of 7 moves a rook
        // behind its own pawn stands at -10, on a half-open file at 0 and on an open file at 10.
        op[c] += (mob - 7) * 2 - 10;
        eg[c] += (mob - 7) * 4 - 10;
        const i64 file = SQUARE_FILE(from);
        if (board.pawn_file[c][file] == 0) {
          op[c] += 10;
          eg[c] += 10;
          if (board.pawn_file[o][file] == 0) {
            op[c] += 10;
            eg[c] += 10;
          }
          if (FLAG_IS(m.side_flags[o], MAT_KING_SAFETY_FLAG)) {
            const i64 king_file = SQUARE_FILE(opp_king);
            // With the enemy king on the g-file, a rook on the g-file gains 20 and one on the f-
            // or h-file 10. This sits inside the test for a file without own pawns and touches the
            // opening sum alone.
            if (file == king_file) {
              op[c] += 20;
            } else if (file == king_file - 1 || file == king_file + 1) {
              op[c] += 10;
            }
          }
        }
        if (seventh_matters && PAWN_RANK(from, c) == SeventhRank) {
          op[c] += 20;
          eg[c] += 40;
        }
      } else if (kind == QueenFlags) {
        for (i64 inc : kQueenIncs) mob += line_mobility(board, from, inc, c);
        op[c] += mob - 13;
        eg[c] += (mob - 13) * 2;
        if (seventh_matters && PAWN_RANK(from, c) == SeventhRank) {
          op[c] += 10;
          eg[c] += 20;
        }
      }
    }
  }
  opening.value += (op[White] - op[Black]) * piece_activity_weight / 256;
  endgame.value += (eg[White] - eg[Black]) * piece_activity_weight / 256;
  record(term, op, eg, piece_activity_weight);
}

bool TarvoChess::piece_attack_king(const board_t& board, i64 piece, i64 from, i64 king) const {
  const i64 code = piece_code[piece];
  if (code < 0) return false;
  // Two board squares differ by at most 7 * 16 + 7 = 119, so adding 119 keeps the index from going
  // negative. The entry holds up to four offsets from the piece to target squares, ended early by
  // a 0.
  const auto& incs = king_attack_incs[code][king - from + 119];
  for (i64 i = 0; i < 4 && incs[i] != 0; ++i) {
    const i64 target = from + incs[i];
    if (PIECE_IS_KNIGHT(piece)) {
      // A knight jumps, so the target merely has to lie on the board; sliders need the walk below.
      if (SQUARE_IS_OK(target)) return true;
      continue;
    }
    // The walk stops at the first man or at the margin.
    const i64 inc = DELTA_INC_LINE(incs[i]);
    for (i64 sq = from + inc;; sq += inc) {
      // The target is compared before its occupant is looked at, so an occupied target still
      // counts as attacked, while a man standing nearer blocks the line.
      if (sq == target) return true;
      if (board.square[sq] != Empty) break;
    }
  }
  return false;
}

i64 TarvoChess::shelter_file(const board_t& board, i64 file, i64 rank, i64 colour) const {
  // Own pawns behind the given rank are masked out, and d is the rank of the nearest one left. The
  // penalty grows as that pawn stands further up: 0 at rank 5, 36 - 25 = 11 at rank 6 and 36 - 16
  // = 20 at rank 7.
  const i64 d = bit_first[board.pawn_file[colour][file] & bit_ge[rank]];
  return 36 - (11 - d) * (11 - d);
}

i64 TarvoChess::storm_file(const board_t& board, i64 file, i64 colour) const {
  // Pawn ranks are stored from their owner's side, so 7, 8 and 9 are the enemy's fourth, fifth and
  // sixth rows. Any other result, a pawn on its seventh row included, adds nothing.
  switch (bit_last[board.pawn_file[COLOUR_OPP(colour)][file]]) {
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

i64 TarvoChess::shelter_square(const board_t& board, i64 square, i64 colour) const {
  const i64 r = PAWN_RANK(square, colour);
  const i64 f = SQUARE_FILE(square);
  // The king's own file counts twice and each neighbour once; on the a- and h-files the missing
  // neighbour is skipped.
  i64 s = 2 * shelter_file(board, f, r, colour);
  if (f != FileA) s += shelter_file(board, f - 1, r, colour);
  if (f != FileH) s += shelter_file(board, f + 1, r, colour);
  // A sum of 0 arises with own pawns on relative rank 5 on all the files looked at. Charging 11
  // makes that wall cost as much as one whose side pawn has moved up a single step.
  if (s == 0) s = 11;
  s += storm_file(board, f, colour);
  if (f != FileA) s += storm_file(board, f - 1, colour);
  if (f != FileH) s += storm_file(board, f + 1, colour);
  return s;
}

void TarvoChess::eval_king(const board_t& board, const material_info_t& m, opening_t& opening, endgame_t& /*endgame*/,
                           eval_term_t* term) const {
  i64 op[2] = {0, 0};
  static constexpr i64 kKingSide[2] = {FlagsWhiteKingCastle, FlagsBlackKingCastle};
  static constexpr i64 kQueenSide[2] = {FlagsWhiteQueenCastle, FlagsBlackQueenCastle};
  static constexpr i64 kG1[2] = {G1, G8}, kB1[2] = {B1, B8};
  for (i64 c = White; c <= Black; ++c) {
    // The flag belongs to the side whose king is judged. A side without it keeps 0, for attackers
    // and shelter alike.
    if (!FLAG_IS(m.side_flags[c], MAT_KING_SAFETY_FLAG)) continue;
    const i64 o = COLOUR_OPP(c);
    const i64 king = KING_POS(board, c);
    i64 count = 0, total = 0;
    // Starting at 1 leaves out the enemy king, and pawns are kept in a list of their own, so
    // neither counts as an attacker.
    for (i64 i = 1; board.piece_list[o][i] != 0; ++i) {
      const i64 from = board.piece_list[o][i];
      const i64 piece = board.square[from];
      if (piece_attack_king(board, piece, from, king)) {
        count++;
        total += king_attack_unit[piece];
      }
    }
    // A queen and a knight make count 2 and total 4 + 1 = 5, which costs 5 * 20 * 128 / 256 = 50.
    // The min keeps the count within the 16 entries of the table.
    op[c] -= total * 20 * king_attack_weight[std::min<i64>(count, 15)] / 256;

    const i64 a = shelter_square(board, king, c);
    i64 b = a;
    // Where a castling right remains, b drops to the best shelter within reach, and the average
    // with a credits half the gain: 40 now and 20 after castling cost 30. Without rights b equals
    // a. The squares between king and rook are not examined.
    if (FLAG_IS(board.castle_flags, kKingSide[c])) b = std::min(b, shelter_square(board, kG1[c], c));
    if (FLAG_IS(board.castle_flags, kQueenSide[c])) b = std::min(b, shelter_square(board, kB1[c], c));
    op[c] -= ((a + b) / 2) * 256 / 256;
  }
  opening.value += (op[White] - op[Black]) * king_safety_weight / 256;
  const i64 no_endgame[2] = {0, 0};
  record(term, op, no_endgame, king_safety_weight);
}

bool TarvoChess::unstoppable_passer(const board_t& board, i64 pawn, i64 colour) const {
  const i64 o = COLOUR_OPP(colour);
  const i64 inc = pawn_move_inc[colour];
  for (i64 sq = pawn + inc; SQUARE_IS_OK(sq); sq += inc) {
    // An own man anywhere ahead on the file rules the pawn out, since the race below assumes a
    // free run.
    if (COLOUR_IS(board.square[sq], colour)) return false;
  }
  i64 from = pawn;
  if (PAWN_RANK(pawn, colour) == 5) from += inc;  // the double step
  const i64 promote = relative_square(SQUARE_FILE(pawn), EighthRank, colour);
  i64 d = DISTANCE(from, promote);
  // The defender's move is worth one step. A pawn three steps from promotion with the enemy to
  // move counts as 4, so the enemy king must be at least 5 away.
  if (board.turn == o) d++;
  return d < DISTANCE(KING_POS(board, o), promote);
}

bool TarvoChess::king_passer(const board_t& board, i64 pawn, i64 colour) const {
  const i64 king = KING_POS(board, colour);
  const i64 file = SQUARE_FILE(pawn);
  const i64 promote = relative_square(file, EighthRank, colour);
  // The own king stands next to both the pawn and its promotion square, so it can cover the way,
  // as with a king on f7 and a pawn on g6. On the a- and h-files a king in front of its pawn is
  // excluded, because it would block the pawn and could be shut in there.
  return DISTANCE(king, promote) <= 1 && DISTANCE(king, pawn) <= 1 &&
         !(SQUARE_FILE(king) == file && (file == FileA || file == FileH));
}

void TarvoChess::eval_passer(const board_t& board, const pawn_info_t& p, opening_t& opening, endgame_t& endgame,
                             eval_term_t* term) const {
  i64 op[2] = {0, 0};
  i64 eg[2] = {0, 0};
  for (i64 c = White; c <= Black; ++c) {
    const i64 o = COLOUR_OPP(c);
    // files & (files - 1) clears the lowest set bit, so each marked file is handled once, from the
    // a-file side upwards.
    for (i64 files = p.passed_files[c]; files != 0; files &= files - 1) {
      i64 bit = 0;
      while (((files >> bit) & 1) == 0) ++bit;
      const i64 file = FileA + bit;
      // The highest bit is the foremost pawn of the file, so a doubled pawn behind it earns no
      // passer bonus.
      const i64 rank = bit_last[board.pawn_file[c][file]];
      const i64 sq = relative_square(file, rank, c);
      const i64 b = passer_bonus[rank];
      op[c] += 10 + (60 * b + 128) / 256;
      eg[c] += 20;
      const i64 front = sq + pawn_move_inc[c];
      i64 delta;
      // The race is tried only against a side whose piece count is 1, its king; that side may
      // still have pawns.
      if (board.piece_count[o] == 1 && (unstoppable_passer(board, sq, c) || king_passer(board, sq, c))) {
        delta = 920;
      } else if (board.square[front] != Empty || see_move(MOVE_MAKE(sq, front), board) < 0) {
        // The push is either blocked or loses material by see_move. The occupancy test comes
        // first, so see_move is asked only about a push to an empty square.
        delta = 120;
      } else {
        delta = 180;
      }
      // A distant enemy king and a near own king raise the bonus. A free pawn with the kings 4 and
      // 2 away gets 180 + 80 - 10 = 250, and with b at 128 that adds (250 * 128 + 128) / 256 =
      // 125.
      delta += 20 * DISTANCE(KING_POS(board, o), front) - 5 * DISTANCE(KING_POS(board, c), front);
      if (delta > 0) eg[c] += (delta * b + 128) / 256;
    }
  }
  opening.value += (op[White] - op[Black]) * passed_pawn_weight / 256;
  endgame.value += (eg[White] - eg[Black]) * passed_pawn_weight / 256;
  record(term, op, eg, passed_pawn_weight);
}

void TarvoChess::eval_pattern(const board_t& board, opening_t& opening, endgame_t& endgame, eval_term_t* term) const {
  auto at = [&board](i64 file, i64 rank) { return board.square[sq_at(file, rank)]; };
  enum { a, b, c, d, e, f, g, h };
  // Penalties per colour, each from its own side's view.
  i64 op[2] = {0, 0};
  i64 eg[2] = {0, 0};
  // Takes a positive penalty and subtracts it from both phases; the pawn and king patterns further
  // down change op alone.
  auto both = [&op, &eg](i64 colour, i64 v) {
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
  if (at(d, 2) == WP && at(d, 3) != Empty && at(c, 1) == WB) op[White] -= 50;
  if (at(e, 2) == WP && at(e, 3) != Empty && at(f, 1) == WB) op[White] -= 50;
  if (at(d, 7) == BP && at(d, 6) != Empty && at(c, 8) == BB) op[Black] -= 50;
  if (at(e, 7) == BP && at(e, 6) != Empty && at(f, 8) == BB) op[Black] -= 50;
  // A king stepped aside without castling shuts in its rook.
  if ((at(c, 1) == WK || at(b, 1) == WK) && (at(a, 1) == WR || at(a, 2) == WR || at(b, 1) == WR)) op[White] -= 50;
  // After normal castling the rook stands on f1, which none of these tests matches; a rook left on
  // h1, h2 or g1 beside the king does.
  if ((at(f, 1) == WK || at(g, 1) == WK) && (at(h, 1) == WR || at(h, 2) == WR || at(g, 1) == WR)) op[White] -= 50;
  if ((at(c, 8) == BK || at(b, 8) == BK) && (at(a, 8) == BR || at(a, 7) == BR || at(b, 8) == BR)) op[Black] -= 50;
  if ((at(f, 8) == BK || at(g, 8) == BK) && (at(h, 8) == BR || at(h, 7) == BR || at(g, 8) == BR)) op[Black] -= 50;
  opening.value += op[White] - op[Black];
  endgame.value += eg[White] - eg[Black];
  // No option scales the patterns, so the weight is a plain 256, matching the unweighted sums
  // above.
  record(term, op, eg, 256);
}

// Fills the record for display only; evaluate takes its own material and square figures from
// material_get_info and the board's running sums. The piece values and the bishop pair bonus are
// therefore spelled out again here.
void TarvoChess::eval_material_sides(const board_t& board, eval_term_t& material, eval_term_t& piece_square) const {
  const auto& k = board.kind_count;
  for (i64 c = White; c <= Black; ++c) {
    const i64 minors = k[Knight12 + c] + k[Bishop12 + c];
    // Two bishops, a rook and five pawns make pieces 650 + 500 = 1150. With the pair bonus below
    // that is 400 + 1150 + 50 = 1600 in the opening and 1650 in the endgame, before
    // material_weight.
    const i64 pieces = 325 * minors + 500 * k[Rook12 + c] + 1000 * k[Queen12 + c];
    i64 op = 80 * k[Pawn12 + c] + pieces;
    i64 eg = 90 * k[Pawn12 + c] + pieces;
    if (k[Bishop12 + c] >= 2) {
      op += 50;
      eg += 50;
    }
    material.opening[c] = op * material_weight / 256;
    material.endgame[c] = eg * material_weight / 256;
    // Black's table entries are negated, so its own share is the negation.
    const i64 sign = COLOUR_IS_WHITE(c) ? 1 : -1;
    i64 pst_op = 0, pst_eg = 0;
    auto add = [&](i64 sq) {
      const i64 piece_12 = p12(board.square[sq]);
      pst_op += sign * Pget(piece_12, sq64(sq), 0);
      pst_eg += sign * Pget(piece_12, sq64(sq), 1);
    };
    // Unlike the mobility loop this starts at slot 0, because the king has a square value too.
    for (i64 i = 0; board.piece_list[c][i] != 0; ++i) add(board.piece_list[c][i]);
    for (i64 i = 0; board.pawn_list[c][i] != 0; ++i) add(board.pawn_list[c][i]);
    piece_square.opening[c] = pst_op;
    piece_square.endgame[c] = pst_eg;
  }
}

}  // namespace tarvo
