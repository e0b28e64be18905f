// The material analysis of a position and its cache keyed by the material
// key: material score, game phase, recognised endgame, draw flags and the
// per-side draw scales.
#pragma once

#include <vector>

#include "tarvo_types.h"

namespace tarvo {

struct material_info_t {
  u64 lock = 0;
  i64 recognizer = 0;
  i64 flags = 0;
  i64 side_flags[2] = {};
  i64 draw_scale[2] = {};
  i64 phase = 0;
  i64 opening = 0;
  i64 endgame = 0;
};

struct material_t {
  std::vector<material_info_t> table;
  i64 size = 0;
  i64 mask = 0;
  i64 used = 0;
  i64 read_nb = 0;
  i64 read_hit = 0;
  i64 write_nb = 0;
  i64 write_collision = 0;
};

// Recognised material combinations (kings aside, exactly these men).
enum : i64 {
  MAT_NONE = 0,
  MAT_KK = 1,
  MAT_KBK = 2,
  MAT_KKB = 3,
  MAT_KNK = 4,
  MAT_KKN = 5,
  MAT_KPK = 6,
  MAT_KKP = 7,
  MAT_KQKQ = 8,
  MAT_KQKP = 9,
  MAT_KPKQ = 10,
  MAT_KRKR = 11,
  MAT_KRKP = 12,
  MAT_KPKR = 13,
  MAT_KBKB = 14,
  MAT_KBKP = 15,
  MAT_KPKB = 16,
  MAT_KBPK = 17,
  MAT_KKBP = 18,
  MAT_KNKN = 19,
  MAT_KNKP = 20,
  MAT_KPKN = 21,
  MAT_KNPK = 22,
  MAT_KKNP = 23,
  MAT_KRPKR = 24,
  MAT_KRKRP = 25,
  MAT_KBPKB = 26,
  MAT_KBKBP = 27,
};

// material_info_t::flags and side_flags bits.
inline constexpr i64 DRAW_NODE_FLAG = 1;
inline constexpr i64 DRAW_BISHOP_FLAG = 2;
inline constexpr i64 MAT_PAWNS_ONLY_FLAG = 1;
inline constexpr i64 MAT_BISHOP_PAWNS_FLAG = 2;
inline constexpr i64 MAT_KNIGHT_PAWN_FLAG = 4;
inline constexpr i64 MAT_KING_SAFETY_FLAG = 8;

}  // namespace tarvo
