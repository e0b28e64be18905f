// The pawn-structure analysis of a position and its cache keyed by the pawn
// key: weighted structure score, passed-pawn files and the pawn facts that the
// evaluation and the draw rules read.
#pragma once

#include <cstdint>
#include <vector>

namespace tarvo {

struct pawn_info_t {
  std::uint64_t lock = 0;
  std::int64_t opening = 0;
  std::int64_t endgame = 0;
  std::int64_t flags[2] = {};         // bit 1: a pawn on its own second rank
  std::int64_t passed_files[2] = {};  // bit 0 = a-file
  std::int64_t lone_file_square[2] = {};
};

struct pawn_t {
  std::vector<pawn_info_t> table;
  std::int64_t size = 0;
  std::int64_t mask = 0;
  std::int64_t used = 0;
  std::int64_t read_nb = 0;
  std::int64_t read_hit = 0;
  std::int64_t write_nb = 0;
  std::int64_t write_collision = 0;
};

inline constexpr std::int64_t PAWN_SECOND_RANK_FLAG = 1;

}  // namespace tarvo
