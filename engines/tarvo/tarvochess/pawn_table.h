// The pawn-structure analysis of a position and its cache keyed by the pawn
// key: weighted structure score, passed-pawn files and the pawn facts that the
// evaluation and the draw rules read.
#pragma once

#include <vector>

#include "tarvo_types.h"

namespace tarvo {

struct pawn_info_t {
  u64 lock = 0;
  i64 opening = 0;
  i64 endgame = 0;
  i64 flags[2] = {};         // bit 1: a pawn on its own second rank
  i64 passed_files[2] = {};  // bit 0 = a-file
  i64 lone_file_square[2] = {};
};

struct pawn_t {
  std::vector<pawn_info_t> table;
  i64 size = 0;
  i64 mask = 0;
  i64 used = 0;
  i64 read_nb = 0;
  i64 read_hit = 0;
  i64 write_nb = 0;
  i64 write_collision = 0;
};

inline constexpr i64 PAWN_SECOND_RANK_FLAG = 1;

}  // namespace tarvo
