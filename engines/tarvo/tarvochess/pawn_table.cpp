#include "analysis_cache.h"
#include "tarvo_chess.h"

namespace tarvo {

namespace {

constexpr std::int64_t kTableSize = 65536;

}  // namespace

void TarvoChess::pawn_init_bit() {
  for (std::int64_t r = 0; r < 16; ++r) {
    bit_eq[r] = (r >= 4 && r <= 11) ? (std::int64_t{1} << (r - 4)) : 0;
  }
  for (std::int64_t r = 0; r < 16; ++r) {
    if (r < 4 || r > 11) {
      bit_lt[r] = bit_le[r] = bit_gt[r] = bit_ge[r] = 0;
      continue;
    }
    bit_lt[r] = bit_eq[r] - 1;
    bit_le[r] = bit_lt[r] | bit_eq[r];
    bit_gt[r] = bit_le[r] ^ 255;
    bit_ge[r] = bit_gt[r] | bit_eq[r];
  }
  for (std::int64_t r = 0; r < 16; ++r) {
    auto eq = [this](std::int64_t i) { return i < 16 ? bit_eq[i] : 0; };
    bit_rank1[r] = eq(r + 1);
    bit_rank2[r] = eq(r + 1) | eq(r + 2);
    bit_rank3[r] = eq(r + 1) | eq(r + 2) | eq(r + 3);
  }
  for (std::int64_t b = 0; b < 256; ++b) {
    std::int64_t first = 11, last = 4, count = 0, rev = 0;
    for (std::int64_t i = 7; i >= 0; --i) {
      if ((b >> i) & 1) first = i + 4;
    }
    for (std::int64_t i = 0; i < 8; ++i) {
      if ((b >> i) & 1) {
        last = i + 4;
        count++;
        rev |= std::int64_t{1} << (7 - i);
      }
    }
    bit_first[b] = first;
    bit_last[b] = last;
    bit_count[b] = count;
    bit_rev[b] = rev;
  }
}

void TarvoChess::pawn_init() {
  pawn_structure_weight = (option_get_int("Pawn Structure") * 256 + 50) / 100;
  for (std::int64_t& bonus : passer_bonus) bonus = 0;
  passer_bonus[7] = 26;
  passer_bonus[8] = 77;
  passer_bonus[9] = 154;
  passer_bonus[10] = 256;
  pawn.size = 0;
  pawn.mask = 0;
}

void TarvoChess::pawn_alloc() {
  pawn.size = kTableSize;
  pawn.mask = kTableSize - 1;
  pawn_clear();
}

void TarvoChess::pawn_clear() { analysis_cache_clear(pawn); }

void TarvoChess::pawn_get_info(pawn_info_t& info, const board_t& board) {
  analysis_cache_get(pawn, board.pawn_key, info, [&](pawn_info_t& fresh) { pawn_comp_info(fresh, board); });
}

void TarvoChess::pawn_comp_info(pawn_info_t& info, const board_t& board, eval_term_t* term) const {
  info = pawn_info_t{};
  info.lock = board.pawn_key;
  std::int64_t opening[2] = {0, 0};
  std::int64_t endgame[2] = {0, 0};
  std::int64_t file_bits[2] = {0, 0};

  for (std::int64_t c = 0; c < 2; ++c) {
    const std::int64_t o = c ^ 1;
    const auto& mine = board.pawn_file[c];
    const auto& theirs = board.pawn_file[o];
    for (std::int64_t i = 0; board.pawn_list[c][i] != 0; ++i) {
      const std::int64_t sq = board.pawn_list[c][i];
      const std::int64_t f = sq & 15;
      const std::int64_t r = PAWN_RANK(sq, c);
      const std::int64_t t1 = mine[f - 1] | mine[f + 1];
      const std::int64_t t2 = mine[f] | bit_rev[theirs[f]];
      const std::int64_t e = bit_rev[theirs[f - 1]] | bit_rev[theirs[f + 1]];

      file_bits[c] |= std::int64_t{1} << (f - 4);
      if (r == 5) info.flags[c] |= PAWN_SECOND_RANK_FLAG;

      const bool doubled = (mine[f] & bit_lt[r]) != 0;
      const bool isolated = t1 == 0;
      bool backward = false;
      if (!isolated && (t1 & bit_le[r]) == 0) {
        backward = true;
        if ((t1 & bit_rank1[r]) != 0) {
          // An own neighbour one rank ahead supports the push unless it is stopped.
          if (((t2 & bit_rank1[r]) | (e & bit_rank2[r])) == 0) backward = false;
        } else if (r == 5 && (t1 & bit_eq[r + 2]) != 0) {
          if (((t2 & bit_rank2[r]) | (e & bit_rank3[r])) == 0) backward = false;
        }
      }
      const bool open = (t2 & bit_gt[r]) == 0;
      bool candidate = false;
      if (open) {
        if ((e & bit_gt[r]) == 0) {
          info.passed_files[c] |= std::int64_t{1} << (f - 4);
        } else {
          const std::int64_t support = bit_count[t1 & bit_le[r]] - bit_count[e & bit_gt[r]];
          const std::int64_t close = bit_count[t1 & bit_eq[r - 1]] - bit_count[e & bit_eq[r + 1]];
          candidate = support >= 0 && close >= 0;
        }
      }

      if (doubled) {
        opening[c] -= 10;
        endgame[c] -= 20;
      }
      if (isolated) {
        opening[c] -= open ? 20 : 10;
        endgame[c] -= 20;
      }
      if (backward) {
        opening[c] -= open ? 16 : 8;
        endgame[c] -= 10;
      }
      if (candidate) {
        opening[c] += 5 + (50 * passer_bonus[r] + 128) / 256;
        endgame[c] += 10 + (100 * passer_bonus[r] + 128) / 256;
      }
    }
  }

  if (term != nullptr) {
    for (std::int64_t c = 0; c < 2; ++c) {
      term->opening[c] = opening[c] * pawn_structure_weight / 256;
      term->endgame[c] = endgame[c] * pawn_structure_weight / 256;
    }
  }
  info.opening = (opening[0] - opening[1]) * pawn_structure_weight / 256;
  info.endgame = (endgame[0] - endgame[1]) * pawn_structure_weight / 256;

  for (std::int64_t c = 0; c < 2; ++c) {
    const std::int64_t bits = file_bits[c];
    if (bits == 0 || (bits & (bits - 1)) != 0) continue;
    std::int64_t f = 4;
    while (((bits >> (f - 4)) & 1) == 0) ++f;
    const auto& theirs = board.pawn_file[c ^ 1];
    const std::int64_t e = bit_rev[theirs[f - 1]] | bit_rev[theirs[f + 1]];
    const std::int64_t r1 = bit_first[board.pawn_file[c][f]];
    if ((e & bit_gt[r1]) == 0) info.lone_file_square[c] = bit_last[board.pawn_file[c][f]] * 16 + f;
  }
}

}  // namespace tarvo
