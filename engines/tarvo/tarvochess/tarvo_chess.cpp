// Construction of the engine object: the option list, every static table,
// the random keys, the one-time set-up and the start position.
#include <cstdio>

#include "tarvo_chess.h"

namespace tarvo {

TarvoChess::TarvoChess(std::uint64_t seed, i64 warmup_draws)
    : rnd(seed), console([](std::string_view text) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
      }) {
  rnd.Advance(warmup_draws);
  // The root window's draws vary with the engine's own seed, apart from its
  // other draws.
  window_rnd = TarvoRandom(seed ^ 0x9e3779b97f4a7c15ULL);
  main_init();
}

void TarvoChess::main_init() {
  option_init();
  square_init();
  piece_init();
  pawn_init_bit();
  value_init();
  distance_init();
  attack_init();
  castle_init();
  random_init();
  hash_init();
  inits();
  setstartpos();
}

void TarvoChess::inits() {
  if (inits_done) return;
  inits_done = true;
  if (option_get_bool("OwnBook")) send("Sorry, no book.");
  trans_alloc(trans);
  pawn_init();
  pawn_alloc();
  material_init();
  material_alloc();
  pst_init();
  eval_init();
}

void TarvoChess::setstartpos() {
  inits_done = false;
  search_clear();
  board_from_fen(input_board, StartFen);
}

}  // namespace tarvo
