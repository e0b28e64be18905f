// The material analysis of a position and its cache keyed by the material
// key: material score, game phase, recognised endgame, draw flags and the
// per-side draw scales.
#pragma once

#include <cstdint>
#include <vector>

namespace tarvo {

struct material_info_t {
  std::uint64_t lock = 0;
  std::int64_t recognizer = 0;
  std::int64_t flags = 0;
  std::int64_t side_flags[2] = {};
  std::int64_t draw_scale[2] = {};
  std::int64_t phase = 0;
  std::int64_t opening = 0;
  std::int64_t endgame = 0;
};

struct material_t {
  std::vector<material_info_t> table;
  std::int64_t size = 0;
  std::int64_t mask = 0;
  std::int64_t used = 0;
  std::int64_t read_nb = 0;
  std::int64_t read_hit = 0;
  std::int64_t write_nb = 0;
  std::int64_t write_collision = 0;
};

// Recognised material combinations (kings aside, exactly these men).
enum : std::int64_t {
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
inline constexpr std::int64_t DRAW_NODE_FLAG = 1;
inline constexpr std::int64_t DRAW_BISHOP_FLAG = 2;
inline constexpr std::int64_t MAT_PAWNS_ONLY_FLAG = 1;
inline constexpr std::int64_t MAT_BISHOP_PAWNS_FLAG = 2;
inline constexpr std::int64_t MAT_KNIGHT_PAWN_FLAG = 4;
inline constexpr std::int64_t MAT_KING_SAFETY_FLAG = 8;

}  // namespace tarvo
