// Helpers of the engine-knowledge and search tests: an engine with its
// tables set up, quiet console and no evaluation noise, set to a position.
#pragma once

#include <string>

#include "engines/tarvo/tarvochess/tarvo_chess.h"

namespace tarvo_test {

using tarvo::i64;

struct QuietEngine {
  tarvo::TarvoChess engine;
  std::string console;

  QuietEngine() {
    engine.console = [this](std::string_view text) { console += text; };
    engine.eval_noise = false;
    engine.inits();
  }

  tarvo::board_t& Set(const std::string& fen) {
    engine.board_from_fen(engine.input_board, fen);
    return engine.input_board;
  }

  // The move in coordinates, e.g. "e2e4", as the engine encodes it here.
  i64 Move(const std::string& text) { return engine.move_from_string(text, engine.input_board); }

  // A search of the input board limited to `depth` plies.
  void SearchDepth(i64 depth) {
    engine.search_clear();
    tarvo::trans_clear(engine.trans);
    engine.material_clear();
    engine.pawn_clear();
    engine.search_input.depth_is_limited = true;
    engine.search_input.depth_limit = depth;
    engine.search();
  }
};

}  // namespace tarvo_test
