/*
 * Derives from the piece counts alone what a position's material says about its score, phase and
 * drawing chances. A lookup goes through the cache by material key, and material_comp_info fills
 * an entry from board.kind_count. Since the result is shared by positions with equal counts,
 * nothing that depends on squares or the side to move may enter it. material_init sets the weight
 * and leaves the table without a size, so material_alloc has to follow it before lookups.
 */
#include <cstdlib>

#include "analysis_cache.h"
#include "tarvo_chess.h"

namespace tarvo {

namespace {

// A power of two, so that size - 1 works as an index mask.
constexpr i64 kTableSize = 65536;

// Men of one colour, kings aside.
struct side_count_t {
  i64 p, n, b, r, q;
  i64 men() const { return p + n + b + r + q; }
  i64 pieces() const { return n + b + r + q; }
  bool is(i64 pp, i64 nn, i64 bb, i64 rr, i64 qq) const { return p == pp && n == nn && b == bb && r == rr && q == qq; }
};

i64 recognize(const side_count_t& w, const side_count_t& b) {
  struct row_t {
    i64 code;
    side_count_t white, black;
  };
  // Colours matter: an ending and its mirror have separate rows and codes. Counts must match
  // exactly, so one extra pawn gives MAT_NONE.
  static constexpr row_t rows[] = {
      {MAT_KK, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},    {MAT_KBK, {0, 0, 1, 0, 0}, {0, 0, 0, 0, 0}},
      {MAT_KKB, {0, 0, 0, 0, 0}, {0, 0, 1, 0, 0}},   {MAT_KNK, {0, 1, 0, 0, 0}, {0, 0, 0, 0, 0}},
      {MAT_KKN, {0, 0, 0, 0, 0}, {0, 1, 0, 0, 0}},   {MAT_KPK, {1, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
      {MAT_KKP, {0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}},   {MAT_KQKQ, {0, 0, 0, 0, 1}, {0, 0, 0, 0, 1}},
      {MAT_KQKP, {0, 0, 0, 0, 1}, {1, 0, 0, 0, 0}},  {MAT_KPKQ, {1, 0, 0, 0, 0}, {0, 0, 0, 0, 1}},
      {MAT_KRKR, {0, 0, 0, 1, 0}, {0, 0, 0, 1, 0}},  {MAT_KRKP, {0, 0, 0, 1, 0}, {1, 0, 0, 0, 0}},
      {MAT_KPKR, {1, 0, 0, 0, 0}, {0, 0, 0, 1, 0}},  {MAT_KBKB, {0, 0, 1, 0, 0}, {0, 0, 1, 0, 0}},
      {MAT_KBKP, {0, 0, 1, 0, 0}, {1, 0, 0, 0, 0}},  {MAT_KPKB, {1, 0, 0, 0, 0}, {0, 0, 1, 0, 0}},
      {MAT_KBPK, {1, 0, 1, 0, 0}, {0, 0, 0, 0, 0}},  {MAT_KKBP, {0, 0, 0, 0, 0}, {1, 0, 1, 0, 0}},
      {MAT_KNKN, {0, 1, 0, 0, 0}, {0, 1, 0, 0, 0}},  {MAT_KNKP, {0, 1, 0, 0, 0}, {1, 0, 0, 0, 0}},
      {MAT_KPKN, {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}},  {MAT_KNPK, {1, 1, 0, 0, 0}, {0, 0, 0, 0, 0}},
      {MAT_KKNP, {0, 0, 0, 0, 0}, {1, 1, 0, 0, 0}},  {MAT_KRPKR, {1, 0, 0, 1, 0}, {0, 0, 0, 1, 0}},
      {MAT_KRKRP, {0, 0, 0, 1, 0}, {1, 0, 0, 1, 0}}, {MAT_KBPKB, {1, 0, 1, 0, 0}, {0, 0, 1, 0, 0}},
      {MAT_KBKBP, {0, 0, 1, 0, 0}, {1, 0, 1, 0, 0}},
  };
  for (const row_t& row : rows) {
    if (w.is(row.white.p, row.white.n, row.white.b, row.white.r, row.white.q) &&
        b.is(row.black.p, row.black.n, row.black.b, row.black.r, row.black.q)) {
      return row.code;
    }
  }
  return MAT_NONE;
}

// Rules for the lone pawn of a side against the other side's totals.
i64 lone_pawn_scale(i64 my_tot, i64 my_maj, i64 my_n, i64 opp_tot) {
  // Totals count a minor piece as 1, a rook as 2 and a queen as 4. Scales run from 0 to 16, and 16
  // means no drawing rule applied.
  if (my_tot == 1) return 4;
  if (my_tot == 2 && my_n == 2) return 4;
  // Rook and pawn against rook and bishop: my_tot is 2, the opponent's 3 less the bishop is 2, the
  // lead is 0, so the scale is 8.
  if (my_tot - opp_tot <= 1 && my_maj <= 2) return 8;
  return 16;
}

// Rules for a side without pawns.
i64 no_pawn_scale(i64 my_tot, i64 my_maj, i64 my_n, i64 my_b, i64 opp_tot, i64 opp_n, i64 opp_p) {
  if (my_tot == 1) return 0;
  // Two knights cannot force mate on a bare king, but an enemy pawn can spare it from stalemate,
  // hence 1 instead of 0.
  if (my_tot == 2 && my_n == 2) return (opp_tot == 0 && opp_p > 0) ? 1 : 0;
  if (my_tot == 2 && my_b == 2 && opp_tot == 1 && opp_n == 1) return 8;
  // Rook against bishop leads by 2 - 1 = 1 and gets 2; queen against rook leads by 4 - 2 = 2 and
  // keeps 16.
  if (my_tot - opp_tot <= 1 && my_maj <= 2) return 2;
  return 16;
}

i64 side_draw_scale(i64 my_p, i64 my_tot, i64 my_maj, i64 my_n, i64 my_b, i64 opp_tot, i64 opp_min, i64 opp_r,
                    i64 opp_n, i64 opp_p) {
  if (my_p == 0) return no_pawn_scale(my_tot, my_maj, my_n, my_b, opp_tot, opp_n, opp_p);
  if (my_p == 1) {
    // The opponent can give up a minor piece for the last pawn, so its 1 is taken off, or a rook's
    // 2 when there is no minor. With neither, the scale stays 16.
    if (opp_min > 0) return lone_pawn_scale(my_tot, my_maj, my_n, opp_tot - 1);
    if (opp_r > 0) return lone_pawn_scale(my_tot, my_maj, my_n, opp_tot - 2);
  }
  return 16;
}

}  // namespace

void TarvoChess::material_init() {
  // Turns a percentage into 256ths with rounding: 100 gives 256 and 75 gives 192.
  material_weight = (option_get_int("Material") * 256 + 50) / 100;
  material.size = 0;
  material.mask = 0;
}

void TarvoChess::material_alloc() {
  material.size = kTableSize;
  material.mask = kTableSize - 1;
  material_clear();
}

void TarvoChess::material_clear() { analysis_cache_clear(material); }

void TarvoChess::material_get_info(material_info_t& info, const board_t& board) {
  analysis_cache_get(material, board.material_key, info,
                     [&](material_info_t& fresh) { material_comp_info(fresh, board); });
}

void TarvoChess::material_comp_info(material_info_t& info, const board_t& board) const {
  const auto& k = board.kind_count;
  // Adding the colour index to a white kind selects the same kind in that colour.
  auto side = [&k](i64 c) {
    return side_count_t{k[Pawn12 + c], k[Knight12 + c], k[Bishop12 + c], k[Rook12 + c], k[Queen12 + c]};
  };
  const side_count_t w = side(White);
  const side_count_t b = side(Black);

  const i64 w_maj = 2 * w.q + w.r;
  const i64 w_min = w.b + w.n;
  const i64 w_tot = 2 * w_maj + w_min;
  const i64 b_maj = 2 * b.q + b.r;
  const i64 b_min = b.b + b.n;
  const i64 b_tot = 2 * b_maj + b_min;

  // The entry is cleared first because the flags below are only ever added to.
  info = material_info_t{};
  info.lock = board.material_key;
  info.recognizer = recognize(w, b);

  // Covers at most one minor piece in all, bishop against bishop, and a lone pawn with or without
  // a bishop. The pawn endings can be won too, so the flag alone does not prove a draw.
  if ((w.q + w.r + w.p == 0 && b.q + b.r + b.p == 0 && (w.b + w.n + b.b + b.n <= 1 || info.recognizer == MAT_KBKB)) ||
      (w.q + w.r + w.p + b.q + b.r + b.p > 0 && (info.recognizer == MAT_KPK || info.recognizer == MAT_KKP ||
                                                 info.recognizer == MAT_KBPK || info.recognizer == MAT_KKBP))) {
    info.flags |= DRAW_NODE_FLAG;
  }
  // The counts cannot tell whether the two bishops stand on opposite colours; that takes the
  // board.
  if (w.q + w.r + w.n == 0 && b.q + b.r + b.n == 0 && w.b == 1 && b.b == 1 && std::abs(w.p - b.p) <= 2) {
    info.flags |= DRAW_BISHOP_FLAG;
  }

  // Each factor reads the other side's totals less the material that stops
  // its lone pawn; both colours are judged alike.
  info.draw_scale[White] = side_draw_scale(w.p, w_tot, w_maj, w.n, w.b, b_tot, b_min, b.r, b.n, b.p);
  info.draw_scale[Black] = side_draw_scale(b.p, b_tot, b_maj, b.n, b.b, w_tot, w_min, w.r, w.n, w.p);
  // By the rules above, queen against queen would get 2, since the lead is 0 and the major count
  // 2; here it becomes 0.
  if (info.recognizer == MAT_KQKQ || info.recognizer == MAT_KRKR) {
    info.draw_scale[White] = 0;
    info.draw_scale[Black] = 0;
  }

  const side_count_t* sides[2] = {&w, &b};
  for (i64 c = White; c <= Black; ++c) {
    const side_count_t& me = *sides[c];
    const side_count_t& opp = *sides[COLOUR_OPP(c)];
    i64 flags = 0;
    if (me.n + me.r + me.q == 0 && me.p > 0) {
      flags |= MAT_PAWNS_ONLY_FLAG;
      if (me.b <= 1 && opp.men() > opp.p) flags |= MAT_BISHOP_PAWNS_FLAG;
    }
    if (me.men() == 2 && me.n == 1 && me.p == 1 && opp.men() > opp.p) flags |= MAT_KNIGHT_PAWN_FLAG;
    if (opp.q > 0 && opp.pieces() >= 2) flags |= MAT_KING_SAFETY_FLAG;
    info.side_flags[c] = flags;
  }

  // A full set counts 8 for minors, 8 for rooks and 8 for queens, which makes the phase 0, while
  // bare kings and pawns give 256. One rook each leaves 20, so (5120 + 12) / 24 = 213. Promoted
  // pieces can push the sum below zero, hence the clamp.
  i64 q = 24 - (w.n + w.b + b.n + b.b) - 2 * (w.r + b.r) - 4 * (w.q + b.q);
  if (q < 0) q = 0;
  info.phase = (q * 256 + 12) / 24;
  if (info.phase > 256) info.phase = 256;

  // White minus Black. A knight against three pawns is 325 - 240 = 85 in the opening but 325 - 270
  // = 55 in the endgame, where pawns count for more.
  i64 opening = 80 * w.p + 325 * (w.n + w.b) + 500 * w.r + 1000 * w.q;
  opening -= 80 * b.p + 325 * (b.n + b.b) + 500 * b.r + 1000 * b.q;
  i64 endgame = 90 * w.p + 325 * (w.n + w.b) + 500 * w.r + 1000 * w.q;
  endgame -= 90 * b.p + 325 * (b.n + b.b) + 500 * b.r + 1000 * b.q;
  if (w.b >= 2) {
    opening += 50;
    endgame += 50;
  }
  if (b.b >= 2) {
    opening -= 50;
    endgame -= 50;
  }
  info.opening = opening * material_weight / 256;
  info.endgame = endgame * material_weight / 256;
}

}  // namespace tarvo
