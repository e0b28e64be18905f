// The start-up check of engine 3's tables.
#pragma once

#include "engines/gorvel/gorvelchess/board.h"

namespace gorvel {

// With `board` at the start position: exactly 20 moves are generated and the
// last goes to h4. Otherwise logs "Uint64 error! 64-bit bitops here, sorry."
// and answers false.
bool VerifyMagics(Board& board);

}  // namespace gorvel
