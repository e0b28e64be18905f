/*
 * Scores the pawn structure of both colours and notes passed files, second-rank pawns and lone
 * files. pawn_init_bit fills the rank masks and pawn_init the weight and bonuses, so both have to
 * run before pawn_comp_info. pawn_get_info goes through the cache under the pawn key and passes
 * pawn_comp_info along to fill an entry. Ranks are counted from each colour's own side, so enemy
 * file bits go through bit_rev before they are compared.
 */
#include "analysis_cache.h"
#include "tarvo_chess.h"

namespace tarvo {

namespace {

constexpr i64 kTableSize = 65536;

}  // namespace

void TarvoChess::pawn_init_bit() {
  // Bit (rank - Rank1) stands for a rank; ranks off the board have none.
  for (i64 r = 0; r < 16; ++r) {
    bit_eq[r] = (r >= Rank1 && r <= Rank8) ? (i64{1} << (r - Rank1)) : 0;
  }
  for (i64 r = 0; r < 16; ++r) {
    if (r < Rank1 || r > Rank8) {
      bit_lt[r] = bit_le[r] = bit_gt[r] = bit_ge[r] = 0;
      continue;
    }
    // For r two above Rank1, bit_eq is 4, bit_lt 3, bit_le 7, bit_gt 248 and bit_ge 252.
    bit_lt[r] = bit_eq[r] - 1;
    bit_le[r] = bit_lt[r] | bit_eq[r];
    bit_gt[r] = bit_le[r] ^ 255;
    bit_ge[r] = bit_gt[r] | bit_eq[r];
  }
  for (i64 r = 0; r < 16; ++r) {
    auto eq = [this](i64 i) { return i < 16 ? bit_eq[i] : 0; };
    bit_rank1[r] = eq(r + 1);
    bit_rank2[r] = eq(r + 1) | eq(r + 2);
    bit_rank3[r] = eq(r + 1) | eq(r + 2) | eq(r + 3);
  }
  for (i64 b = 0; b < 256; ++b) {
    // With no bit set, first stays at Rank8 and last at Rank1.
    i64 first = Rank8, last = Rank1, count = 0, rev = 0;
    for (i64 i = 7; i >= 0; --i) {
      if ((b >> i) & 1) first = Rank1 + i;
    }
    for (i64 i = 0; i < 8; ++i) {
      if ((b >> i) & 1) {
        last = Rank1 + i;
        count++;
        rev |= i64{1} << (7 - i);
      }
    }
    bit_first[b] = first;
    bit_last[b] = last;
    bit_count[b] = count;
    bit_rev[b] = rev;
  }
}

void TarvoChess::pawn_init() {
  // An option value of 100 becomes 256, which the later division by 256 turns into a factor of 1.
  pawn_structure_weight = (option_get_int("Pawn Structure") * 256 + 50) / 100;
  for (i64& bonus : passer_bonus) bonus = 0;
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
  i64 opening[2] = {0, 0};
  i64 endgame[2] = {0, 0};
  i64 file_bits[2] = {0, 0};

  for (i64 c = White; c <= Black; ++c) {
    const i64 o = COLOUR_OPP(c);
    const auto& mine = board.pawn_file[c];
    const auto& theirs = board.pawn_file[o];
    for (i64 i = 0; board.pawn_list[c][i] != 0; ++i) {
      const i64 sq = board.pawn_list[c][i];
      const i64 f = SQUARE_FILE(sq);
      const i64 r = PAWN_RANK(sq, c);
      const i64 t1 = mine[f - 1] | mine[f + 1];
      // t2 holds the pawns of either colour on this file, e the enemy pawns on the files beside
      // it, both seen from c's side.
      const i64 t2 = mine[f] | bit_rev[theirs[f]];
      const i64 e = bit_rev[theirs[f - 1]] | bit_rev[theirs[f + 1]];

      file_bits[c] |= i64{1} << (f - FileA);
      if (r == 5) info.flags[c] |= PAWN_SECOND_RANK_FLAG;

      const bool doubled = (mine[f] & bit_lt[r]) != 0;
      const bool isolated = t1 == 0;
      bool backward = false;
      // No neighbour level or behind can ever defend this pawn. It still escapes being backward if
      // a push brings it level with a neighbour, with no pawn in the way and no enemy pawn able to
      // take it.
      if (!isolated && (t1 & bit_le[r]) == 0) {
        backward = true;
        if ((t1 & bit_rank1[r]) != 0) {
          // An own neighbour one rank ahead supports the push unless it is stopped.
          if (((t2 & bit_rank1[r]) | (e & bit_rank2[r])) == 0) backward = false;
        } else if (r == 5 && (t1 & bit_eq[r + 2]) != 0) {
          // From the second rank a double step counts too, so one more rank is checked for
          // blockers and enemy pawns.
          if (((t2 & bit_rank2[r]) | (e & bit_rank3[r])) == 0) backward = false;
        }
      }
      const bool open = (t2 & bit_gt[r]) == 0;
      bool candidate = false;
      if (open) {
        if ((e & bit_gt[r]) == 0) {
          info.passed_files[c] |= i64{1} << (f - FileA);
        } else {
          // A candidate needs at least as many neighbours level or behind as there are enemy
          // neighbours ahead, and as many direct defenders as direct attackers.
          const i64 support = bit_count[t1 & bit_le[r]] - bit_count[e & bit_gt[r]];
          const i64 close = bit_count[t1 & bit_eq[r - 1]] - bit_count[e & bit_eq[r + 1]];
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
        // With r at 8 the bonus of 77 gives 5 + 15 in the opening and 10 + 30 in the endgame.
        opening[c] += 5 + (50 * passer_bonus[r] + 128) / 256;
        endgame[c] += 10 + (100 * passer_bonus[r] + 128) / 256;
      }
    }
  }

  if (term != nullptr) {
    for (i64 c = White; c <= Black; ++c) {
      term->opening[c] = opening[c] * pawn_structure_weight / 256;
      term->endgame[c] = endgame[c] * pawn_structure_weight / 256;
    }
  }
  info.opening = (opening[White] - opening[Black]) * pawn_structure_weight / 256;
  info.endgame = (endgame[White] - endgame[Black]) * pawn_structure_weight / 256;

  // All of a colour's pawns on one file, none of the enemy's beside them
  // ahead of the rearmost.
  for (i64 c = White; c <= Black; ++c) {
    const i64 bits = file_bits[c];
    // Clearing the lowest set bit leaves something only if the pawns stand on two or more files.
    if (bits == 0 || (bits & (bits - 1)) != 0) continue;
    i64 f = FileA;
    while (((bits >> (f - FileA)) & 1) == 0) ++f;
    const auto& theirs = board.pawn_file[COLOUR_OPP(c)];
    const i64 e = bit_rev[theirs[f - 1]] | bit_rev[theirs[f + 1]];
    const i64 r1 = bit_first[board.pawn_file[c][f]];
    // Keeps the foremost pawn's square, its rank counted from c's side; otherwise the field stays
    // 0.
    if ((e & bit_gt[r1]) == 0) info.lone_file_square[c] = SQUARE_MAKE(f, bit_last[board.pawn_file[c][f]]);
  }
}

}  // namespace tarvo
