// Engine 3's board to and from the checked FEN record every engine shares.
#pragma once

#include "engines/common/fen_position.h"
#include "engines/gorvel/gorvelchess/board.h"

namespace gorvel {

// The set-up of a record chess::ReadFen has accepted.
BoardSetup SetupOf(const chess::FenPosition& position);

chess::FenPosition FenRecordOf(const Board& board);

}  // namespace gorvel
